#!/usr/bin/env bash
# links-only.sh PROGRAM LIBRARY...: fails when the program needs a Qt library besides
# those named (the system's own libraries are not looked at).
set -euo pipefail
program=$1
shift
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(libQt6[A-Za-z]*\).*/\1/p' | sort -u)
status=0
for library in $needed; do
    allowed=false
    for name in "$@"; do [ "$library" = "$name" ] && allowed=true; done
    if ! $allowed; then
        echo "$program needs $library"
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "$program needs only: $needed"
exit $status
