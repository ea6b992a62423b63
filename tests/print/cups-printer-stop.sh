#!/usr/bin/env bash
# Stops what cups-printer-start.sh started and removes what it wrote.
#   tests/app/cups-printer-stop.sh ENV_FILE
set -uo pipefail

env_file=$1
[ -f "$env_file" ] || exit 0
PULSEDISC_CUPS_DIR= PULSEDISC_CUPSPDF_CONF=
# shellcheck disable=SC1090
. "$env_file"
rm -f "$env_file"
dir=$PULSEDISC_CUPS_DIR
case "$dir" in /tmp/pulsedisc-cups.*) ;; *) exit 0 ;; esac

if [ -f "$dir/cupsd.pid" ]; then
    pid=$(cat "$dir/cupsd.pid")
    if kill "$pid" 2>/dev/null; then
        for _ in $(seq 100); do
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.1
        done
    fi
fi
case "$PULSEDISC_CUPSPDF_CONF" in /etc/cups/cups-pdf-pulsedisc-cups-*.conf) rm -f "$PULSEDISC_CUPSPDF_CONF" ;; esac
rm -rf "$dir"
