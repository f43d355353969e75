/*
 * read_cpuinfo: copies /proc/cpuinfo to standard output. Built for the
 * target and run through its emulator, it shows whether a file bound over
 * /proc/cpuinfo reaches emulated programs at all.
 */
#include <stdio.h>

int main(void)
{
	FILE *in = fopen("/proc/cpuinfo", "r");
	if (in == NULL) {
		perror("/proc/cpuinfo");
		return 1;
	}
	char chunk[4096];
	size_t n;
	while ((n = fread(chunk, 1, sizeof chunk, in)) > 0)
		if (fwrite(chunk, 1, n, stdout) != n)
			return 1;
	return ferror(in) || fclose(in) != 0 || fflush(stdout) != 0 ? 1 : 0;
}
