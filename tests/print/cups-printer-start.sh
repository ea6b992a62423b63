#!/usr/bin/env bash
# Starts a private CUPS server with two virtual PDF printers for the print tests,
# and writes what the tests need to know about them to ENV_FILE:
#   CUPS_SERVER=<socket>  PULSEDISC_PRINTER=<queue>  PULSEDISC_PRINTER_600=<queue>
#   PULSEDISC_PDF_OUT=<folder>
# or, when no printer can be had here, PULSEDISC_PRINT_SKIP=<reason>.
# The first printer supports 150 to 2400 dpi; the second only 300 and 600 dpi,
# 600 by default, as many a real printer does. Both write into the same folder.
#
# The server has its own configuration, spool and socket in a fresh folder under
# /tmp and listens on no network port, so the machine's own CUPS, its printers
# and its settings are left alone. It must run as root, because the cups-pdf
# backend runs only as root. The one file written outside that folder is the
# queue's cups-pdf configuration in /etc/cups (cups-pdf reads it only there);
# cups-printer-stop.sh removes it with the rest.
#
#   tests/app/cups-printer-start.sh ENV_FILE
set -euo pipefail

env_file=$1
queue=PulsediscPDF
queue600=PulsediscPDF600
# A run that was interrupted before its clean-up left a server behind: end it first.
"$(dirname "$0")/cups-printer-stop.sh" "$env_file"

skip() {
    # On CI the printer must really be there: a skip there would hide a fault.
    if [ -n "${CI:-}" ]; then
        echo "cups-printer-start: $1" >&2
        exit 1
    fi
    echo "cups-printer-start: skipping the print tests: $1" >&2
    echo "PULSEDISC_PRINT_SKIP=$1" >"$env_file"
    exit 0
}

[ "$(id -u)" -eq 0 ] || skip "the virtual PDF printer (cups-pdf) needs root"
for f in /usr/sbin/cupsd /usr/sbin/lpadmin /usr/bin/lpstat /usr/lib/cups/backend/cups-pdf; do
    [ -x "$f" ] || skip "$f is missing (scripts/install-deps.sh test installs it)"
done
ppd=$(find /usr/share/ppd/cups-pdf -name 'CUPS-PDF_noopt.ppd' 2>/dev/null | head -n 1)
opt_ppd=$(find /usr/share/ppd/cups-pdf -name 'CUPS-PDF_opt.ppd' 2>/dev/null | head -n 1)
[ -n "$ppd" ] && [ -n "$opt_ppd" ] || skip "the cups-pdf printer descriptions are missing"

dir=$(mktemp -d /tmp/pulsedisc-cups.XXXXXX)
chmod 755 "$dir"
instance=$(basename "$dir" | tr -c 'A-Za-z0-9\n' '-')
cupspdf_conf=/etc/cups/cups-pdf-$instance.conf
mkdir -p "$dir/etc/ppd" "$dir/spool/tmp" "$dir/cache" "$dir/state" "$dir/log" "$dir/out"
chmod 755 "$dir/etc" "$dir/log"
chmod 1777 "$dir/out"
# What stop needs, written before anything is started so a half-done start is undone.
cat >"$env_file" <<EOT
CUPS_SERVER=$dir/cups.sock
PULSEDISC_PRINTER=$queue
PULSEDISC_PRINTER_600=$queue600
PULSEDISC_PDF_OUT=$dir/out
PULSEDISC_CUPS_DIR=$dir
PULSEDISC_CUPSPDF_CONF=$cupspdf_conf
EOT

cat >"$dir/etc/cups-files.conf" <<EOT
ServerRoot $dir/etc
RequestRoot $dir/spool
TempDir $dir/spool/tmp
CacheDir $dir/cache
StateDir $dir/state
ErrorLog $dir/log/error_log
AccessLog $dir/log/access_log
PageLog $dir/log/page_log
User lp
Group lp
SystemGroup root
FileDevice No
EOT
cat >"$dir/etc/cupsd.conf" <<EOT
Listen $dir/cups.sock
LogLevel warn
Browsing No
DefaultShared No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow localhost
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOT
chmod 644 "$dir/etc/cupsd.conf" "$dir/etc/cups-files.conf"

# cups-pdf, for this queue only: write into our folder, name the files after the
# job, and keep every image as it is (no downsampling in Ghostscript).
cat >"$cupspdf_conf" <<EOT
Out $dir/out
AnonDirName $dir/out
Spool $dir/spool-cups-pdf
Label 1
Log $dir/log
GSCall %s -q -dCompatibilityLevel=%s -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pdfwrite -sOutputFile="%s" -dAutoRotatePages=/None -dAutoFilterColorImages=false -dColorImageFilter=/FlateEncode -dDownsampleMonoImages=false -dDownsampleGrayImages=false -dDownsampleColorImages=false -c -f %s
EOT

# In the foreground of a background process of its own, so that its id is known
# and no output stream of the test run is held open.
setsid /usr/sbin/cupsd -f -c "$dir/etc/cupsd.conf" -s "$dir/etc/cups-files.conf" \
    </dev/null >/dev/null 2>&1 &
echo $! >"$dir/cupsd.pid"

export CUPS_SERVER=$dir/cups.sock
for _ in $(seq 100); do
    lpstat -r >/dev/null 2>&1 && break
    sleep 0.1
done
lpstat -r >/dev/null 2>&1 || { echo "cups-printer-start: cupsd did not start" >&2; cat "$dir/log/error_log" >&2 || true; exit 1; }

# The 600-dpi printer: the cups-pdf description with its resolutions cut down.
ppd600=$dir/$queue600.ppd
sed -e 's/^\*DefaultResolution: .*/*DefaultResolution: 600dpi/' \
    -e '/^\*Resolution \(150\|1200\|2400\)dpi/d' \
    -e 's/^\*NickName: .*/*NickName: "CUPS-PDF, 300 and 600 dpi"/' "$opt_ppd" >"$ppd600"
[ "$(grep -c '^\*Resolution [0-9]' "$ppd600")" -eq 2 ] && grep -q '^\*DefaultResolution: 600dpi' "$ppd600" ||
    { echo "cups-printer-start: $opt_ppd has resolutions of another form" >&2; exit 1; }

add_queue() {
    lpadmin -p "$1" -E -v "cups-pdf:/$instance" -P "$2" 2>&1 | grep -v -i deprecated >&2 || true
    for _ in $(seq 100); do
        lpstat -a "$1" 2>/dev/null | grep -q accepting && break
        sleep 0.1
    done
    lpstat -p "$1" >&2
    lpstat -a "$1" | grep -q accepting || { echo "cups-printer-start: $1 does not accept jobs" >&2; exit 1; }
}
add_queue "$queue" "$ppd"
add_queue "$queue600" "$ppd600"
