#include "piuid.h"

#include <cstdio>
#include <cstring>

int main()
{
	char uid[21];
	if (getRasPiUid(uid) != 0) {
		std::puts("\nFailed to get serial number!\n");
		return -1;
	}
	// The same bytes as printf("\nRaspberry Pi UID: %s\n\n"), without
	// paging in the formatter on every run.
	char message[] = "\nRaspberry Pi UID: ....................\n\n";
	std::memcpy(message + std::strlen("\nRaspberry Pi UID: "), uid, 20);
	// A UID that never reached its reader must not look like success.
	const bool delivered = std::fputs(message, stdout) >= 0 && std::fflush(stdout) == 0 &&
	                       std::ferror(stdout) == 0;
	return delivered ? 0 : -1;
}
