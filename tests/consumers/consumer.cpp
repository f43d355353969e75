/*
 * Makes the same call from C++, relying on piuid.h for C linkage.
 */
#include <cstdio>
#include <piuid.h>

int main()
{
	char uid[21];
	if (getRasPiUid(uid) != 0)
		return 1;
	std::printf("%s\n", uid);
	return 0;
}
