// Linked into a copy of the tool to give it a fault that memcheck must find:
// a descriptor opened before main and never closed.
#include <fcntl.h>

__attribute__((constructor)) static void leakDescriptor(void)
{
	(void)open("/dev/null", O_RDONLY);
}
