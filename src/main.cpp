#include "piuid.h"

#include <cstdio>

int main()
{
	char uid[21];
	if (getRasPiUid(uid) != 0) {
		std::puts("\nFailed to get serial number!\n");
		return -1;
	}
	std::printf("\nRaspberry Pi UID: %s\n\n", uid);
	// A UID that never reached its reader must not look like success.
	if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
		return -1;
	return 0;
}
