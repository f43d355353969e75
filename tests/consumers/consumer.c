/*
 * Prints the UID from plain C, exiting 1 when getRasPiUid fails.
 */
#include <piuid.h>
#include <stdio.h>

int main(void)
{
	char uid[21];
	if (getRasPiUid(uid) != 0)
		return 1;
	printf("%s\n", uid);
	return 0;
}
