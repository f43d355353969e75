#ifndef PIUID_H
#define PIUID_H

#ifdef __cplusplus
extern "C" {
#endif

/*
 * Reads the Serial line of /proc/cpuinfo and writes the board's UID into
 * uid as 20 upper-case hexadecimal digits and a terminator; uid must hold at
 * least 21 bytes. The UID is B43E1E0F9E0B followed by the low 32 bits of the
 * serial number. Where /proc/cpuinfo has no Serial line, the serial-number
 * that the firmware put into a Raspberry Pi's device tree serves instead.
 *
 * Returns 0 when the UID text was written, 1 when /proc/cpuinfo cannot be
 * opened and 2 when neither gives a serial number. On failure a message goes
 * to standard output and uid is left untouched.
 */
int getRasPiUid(char *uid);

#ifdef __cplusplus
}
#endif

#endif
