#include "piuid.h"

#include <stdio.h>
#include <string.h>

int main()
{
	char uid[21];
	if (getRasPiUid(uid) != 0) {
		puts("\nFailed to get serial number!\n");
		return -1;
	}
	// The same bytes as printf("\nRaspberry Pi UID: %s\n\n"), without
	// paging in the formatter on every run.
	char message[] = "\nRaspberry Pi UID: ....................\n\n";
	memcpy(message + strlen("\nRaspberry Pi UID: "), uid, 20);
	// A UID that never reached its reader must not look like success.
	const bool delivered =
	    fputs(message, stdout) >= 0 && fflush(stdout) == 0 && ferror(stdout) == 0;
	return delivered ? 0 : -1;
}
