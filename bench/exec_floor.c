/*
 * The floor of the benchmark: a static program without any C library that
 * exits at once. What it costs is what exec itself costs on this machine.
 */
void _start(void);

void _start(void)
{
#if defined(__x86_64__)
	__asm__ volatile("mov $60, %eax\n\txor %edi, %edi\n\tsyscall");
#elif defined(__aarch64__)
	__asm__ volatile("mov x8, #93\n\tmov x0, #0\n\tsvc #0");
#else
#error "no exit system call written for this architecture"
#endif
	for (;;) {
	}
}
