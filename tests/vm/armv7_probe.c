/*
 * armv7_probe: exits 0 on a CPU that runs ARMv7 code, such as the Pi 2's
 * Cortex-A7; the ARM1176 of the Pi 1 and Zero (ARMv6) kills it with SIGILL.
 * Built in ARM state: in Thumb state an ARMv6 core reads each 32-bit
 * Thumb-2 instruction as the two halves of a branch and may jump anywhere.
 */
int main(void)
{
	/* A barrier that ARMv7 introduced; ARMv6 has it only as a CP15 write. */
	__asm__ volatile("dmb ish" ::: "memory");
	return 0;
}
