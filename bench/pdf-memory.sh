#!/usr/bin/env bash
# What a renderer needs to open our PDFs: pdftoppm's peak memory (and time)
# rasterising at 600 dpi the PDF of a 100,000-cell wheel 8 inches across, in
# each style. A renderer holds a whole path at once, so this is what the
# writer's bounded paths are for; the aim is to stay within about 1 GB.
#
#   bench/pdf-memory.sh PULSEDISC-CLI [LIMIT-GB]
#
# Each run is held to LIMIT-GB of address space (default 14) so that a writer
# that undoes the bounded paths fails here instead of taking the machine's
# memory: such a run is reported as "over LIMIT GB".
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 PULSEDISC-CLI [LIMIT-GB]" >&2; exit 2; }
cli=$1
limit_gb=${2:-14}
command -v pdftoppm >/dev/null || { echo "pdf-memory: pdftoppm is missing (poppler-utils)" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "pdf-memory: /usr/bin/time is missing (time)" >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

wheel=(--type 0 --tracks 1 --track 1=100000 --od 8.0 --id 0.5 --ppi 1200)
printf '%-8s %9s %10s %12s\n' style "file KB" "seconds" "peak MB"
for style in exact artwork; do
  # The cells are far under any minimum feature: the warning is expected.
  "$cli" "${wheel[@]}" --style "$style" -o "$tmp/wheel.pdf" 2>/dev/null
  kb=$(stat -c %s "$tmp/wheel.pdf" | awk '{ printf "%.0f", $1 / 1024 }')
  if ( ulimit -v $((limit_gb * 1024 * 1024))
       /usr/bin/time -f '%e %M' -o "$tmp/time" pdftoppm -r 600 -gray -singlefile \
         "$tmp/wheel.pdf" "$tmp/page" ) 2>/dev/null; then
    read -r seconds peak_kb <"$tmp/time"
    printf '%-8s %9s %10s %12.0f\n' "$style" "$kb" "$seconds" "$(awk -v k="$peak_kb" 'BEGIN { print k / 1024 }')"
  else
    printf '%-8s %9s %10s %12s\n' "$style" "$kb" - "over $limit_gb GB"
  fi
  rm -f "$tmp"/page*
done
