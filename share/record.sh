# shellcheck shell=sh
# shellcheck disable=SC2034 # record and record_fault are set for the caller
# The small records that piuid's boot scripts keep, read and written so that
# whatever a damaged card holds at a record's name (a folder, a link, a FIFO,
# a file of hundreds of megabytes, garbage) is told apart from a record and
# replaced, and never holds up the boot. Sourced by card-moved and
# board-identity: `. /usr/share/piuid/record.sh`. POSIX sh; it runs test,
# stat, timeout, dd, tr, rm, sync and mv (coreutils).
#
# read_record FILE PATTERN
#   Reads the record FILE: a regular file, not a symbolic link, of at most
#   $record_max bytes (64), whose bytes are one line that matches the shell
#   pattern PATTERN and its line feed. dd reads it, under timeout: nothing
#   at FILE (a FIFO, a card that no longer answers) holds the caller for
#   more than $record_time s, and 1 s more where the reader ignores TERM.
#   It sets `record` to the line, without its line feed, and `record_fault`
#   to why FILE holds no record (empty where it does, or where FILE is
#   missing), in words for the journal, and returns:
#     0  read: `record` holds the line
#     1  missing: there is nothing at FILE
#     2  damaged: something else is there (a link, a folder, a FIFO, a
#        device, an empty or larger file, bytes that are not such a line)
#     3  unreadable: FILE could not be read (an I/O error, a permission)
#        or not within the time
#   For example:
#     if read_record /var/lib/piuid/board "$uid_pattern"; then last=$record
#     elif [ $? -ne 1 ]; then warn "the record is damaged ($record_fault)"; fi
#
# write_record FILE TEXT
#   Makes FILE a regular file that holds TEXT and a line feed, whatever was
#   at its name: the text goes to FILE.piuid-new, which is removed first
#   (whatever it is: a link there is not followed), is flushed to the
#   storage (sync), and is renamed over FILE by `mv -T`, which replaces a
#   link at FILE rather than follow it; a folder at FILE is removed first,
#   with what it holds. A power cut leaves the old record or the new one
#   whole. Returns 0, or 1 and prints why on standard output, for the
#   journal: `said=$(write_record FILE TEXT) || warn "... ($said)"`. The
#   temporary file is gone either way.
#
# remove_record FILE
#   Removes whatever is at FILE (a folder with what it holds); returns 1 and
#   prints why on standard output where it cannot. Nothing there is no fault.
#
# The functions set only `record`, `record_fault` and variables whose names
# begin with `record_`.

record_max=64
record_time=2

read_record() {
	record=
	record_fault=
	if [ -L "$1" ]; then
		record_fault="a symbolic link to $(printf '%s' "$(readlink -- "$1")" | tr -c '[:graph:] ' '?'), not a file"
		return 2
	fi
	[ -e "$1" ] || return 1
	if [ ! -f "$1" ]; then
		record_fault="a $(stat -c %F -- "$1" 2>/dev/null || echo 'thing that stat cannot name'), not a file"
		return 2
	fi
	if ! record_size=$(stat -c %s -- "$1" 2>&1); then
		record_fault=$(printf '%s' "$record_size" | tr '\n' ' ')
		return 3
	fi
	if [ "$record_size" -eq 0 ] || [ "$record_size" -gt "$record_max" ]; then
		record_fault="a file of $record_size bytes, where a record has 1 to $record_max"
		return 2
	fi
	# Its bytes, then a full stop and dd's status, so that the substitution
	# keeps the line feeds. dd says nothing where it succeeds.
	record_read=$(timeout -k 1 "$record_time" dd if="$1" iflag=nofollow bs="$((record_max + 1))" count=1 \
		status=none 2>&1
	echo ".$?")
	record_status=${record_read##*.}
	record_read=${record_read%.*}
	case $record_status in
	0) ;;
	124 | 137)
		record_fault="not read within $record_time s"
		return 3
		;;
	*)
		record_fault=$(printf '%s' "${record_read:-dd failed with status $record_status}" | tr '\n' ' ')
		return 3
		;;
	esac
	record_line=${record_read%?}
	# The shell drops the NUL bytes of a substitution: every byte that the
	# file holds must have come through.
	if [ "${#record_read}" -ne "$record_size" ] || [ "${record_read#"$record_line"}" != '
' ]; then
		record_fault="$record_size bytes that are not one line of text: $(printf '%s' "$record_read" | tr -c '[:graph:] ' '?')"
		return 2
	fi
	# shellcheck disable=SC2254 # the caller's pattern
	case $record_line in
	*'
'*) ;;
	$2)
		record=$record_line
		return 0
		;;
	esac
	record_fault="\"$(printf '%s' "$record_line" | tr -c '[:graph:] ' '?')\", not a line of the form expected"
	return 2
}

write_record() {
	record_new=$1.piuid-new
	{
		rm -rf -- "$record_new" && printf '%s\n' "$2" >"$record_new" && sync -- "$record_new" &&
			{ [ -L "$1" ] || [ ! -d "$1" ] || rm -rf -- "$1"; } && mv -fT -- "$record_new" "$1"
	} 2>&1 && return 0
	rm -rf -- "$record_new" 2>/dev/null
	return 1
}

remove_record() {
	rm -rf -- "$1" 2>&1
}
