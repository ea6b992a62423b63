#!/usr/bin/env bash
# Times pulsedisc-cli against the cairo reference renderer, whole process, on two
# wheels at three sizes, then the exact style of both at 28800 pixels beside the
# artwork style and the reference, then the PNG, SVG, PDF and DXF exports of the 28800-pixel
# Gray wheel against the reference's .png, .svg and .pdf, then the BMP and the
# PNG of both wheels at 28800 pixels beside the same run writing to /dev/null,
# then pdftoppm's peak memory on the PDFs of a 100,000-cell wheel, then runs the Google
# Benchmarks (the preview, the wheel check, the check window's view, the vector
# writers).
#
#   bench/run-bench.sh RELEASE-BUILD-DIR      (make bench builds it and calls this)
#
# The reference is ../shared/bench/cairo-reference.c beside the repository; without
# it only our times are measured. Runs alternate between the two programs so that
# a slow moment of the machine hits both; the ratio column is the median of the
# ratios of the same runs.
set -euo pipefail

[ $# -eq 1 ] || { echo "usage: $0 RELEASE-BUILD-DIR" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
cli=$build/src/cli/pulsedisc-cli
runtime=$build/bench/runtime
for tool in "$cli" "$runtime"; do
  [ -x "$tool" ] || { echo "run-bench: $tool is missing: build with PULSEDISC_BUILD_BENCH=ON" >&2; exit 1; }
done

ref_src=$root/../shared/bench/cairo-reference.c
ref=$build/bench/cairo-reference
if [ -f "$ref_src" ]; then
  # shellcheck disable=SC2046  # pkg-config's flags are meant to split
  gcc -O2 -o "$ref" "$ref_src" $(pkg-config --cflags --libs cairo) -lm
else
  echo "run-bench: $ref_src not found: measuring pulsedisc-cli only"
  ref=
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Median of the numbers on stdin.
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
maximum() { sort -g | tail -n 1; }

# One timed run: prints "seconds peak-kB"; a failing command stops the benchmark.
timed() {
  local result
  if ! result=$("$runtime" "$@" 2>"$tmp/err"); then
    echo "run-bench: failed: $*" >&2
    cat "$tmp/err" >&2
    exit 1
  fi
  echo "$result"
}

ours_args() {  # wheel side
  case $1 in
    gray) echo --type 3 --tracks 8 --od 2.0 --id 0.5 --ppi $(($2 / 2)) ;;
    incr) echo --type 0 --tracks 1 --track 1=1024 --od 2.0 --id 0.5 --ppi $(($2 / 2)) ;;
  esac
}

printf '%-6s %6s %10s %10s %7s %9s %9s\n' wheel side "ours s" "ref s" ratio "ours MB" "ref MB"
for wheel in gray incr; do
  for side in 2400 14400 28800; do
    # The largest side varies most from run to run (page cache, first touch of
    # memory), so it gets the most runs.
    runs=5
    [ "$side" -eq 28800 ] && runs=9
    : >"$tmp/ours" ; : >"$tmp/ref" ; : >"$tmp/ratio"
    for _ in $(seq "$runs"); do
      # shellcheck disable=SC2046  # ours_args gives separate words
      read -r t m < <(timed "$cli" -o "$tmp/ours.bmp" $(ours_args "$wheel" "$side"))
      echo "$t $m" >>"$tmp/ours"
      if [ -n "$ref" ]; then
        read -r rt rm < <(timed "$ref" "$wheel" "$side" "$tmp/ref.bmp")
        echo "$rt $rm" >>"$tmp/ref"
        awk -v a="$t" -v b="$rt" 'BEGIN { print a / b }' >>"$tmp/ratio"
      fi
      rm -f "$tmp/ours.bmp" "$tmp/ref.bmp"
    done
    ours_t=$(cut -d' ' -f1 "$tmp/ours" | median)
    ours_mb=$(cut -d' ' -f2 "$tmp/ours" | maximum | awk '{ printf "%.1f", $1 / 1024 }')
    if [ -n "$ref" ]; then
      ref_t=$(cut -d' ' -f1 "$tmp/ref" | median)
      ref_mb=$(cut -d' ' -f2 "$tmp/ref" | maximum | awk '{ printf "%.1f", $1 / 1024 }')
      ratio=$(median <"$tmp/ratio")
    else
      ref_t=- ref_mb=- ratio=-
    fi
    printf '%-6s %6d %10.4f %10s %7s %9s %9s\n' "$wheel" "$side" "$ours_t" \
      "$( [ "$ref_t" = - ] && echo - || printf '%.4f' "$ref_t")" \
      "$( [ "$ratio" = - ] && echo - || printf '%.3f' "$ratio")" "$ours_mb" "$ref_mb"
  done
done

# The exact style of both wheels at 28800 pixels, drawn and written as a BMP,
# whole process, beside the artwork style and the reference in the same runs:
# the exact style's time against each, and its peak memory against the artwork's.
echo
printf '%-6s %10s %10s %10s %8s %8s %9s %9s %8s\n' wheel "exact s" "artwork s" "ref s" \
  "ex/art" "ex/ref" "exact MB" "art MB" "mem ex/art"
for wheel in gray incr; do
  : >"$tmp/exact" ; : >"$tmp/art" ; : >"$tmp/ref" ; : >"$tmp/r_art" ; : >"$tmp/r_ref"
  for _ in $(seq 7); do
    # shellcheck disable=SC2046  # ours_args gives separate words
    read -r et em < <(timed "$cli" -o "$tmp/exact.bmp" --style exact $(ours_args "$wheel" 28800))
    # shellcheck disable=SC2046
    read -r at am < <(timed "$cli" -o "$tmp/art.bmp" $(ours_args "$wheel" 28800))
    echo "$et $em" >>"$tmp/exact"
    echo "$at $am" >>"$tmp/art"
    awk -v a="$et" -v b="$at" 'BEGIN { print a / b }' >>"$tmp/r_art"
    if [ -n "$ref" ]; then
      read -r rt _ < <(timed "$ref" "$wheel" 28800 "$tmp/ref.bmp")
      echo "$rt" >>"$tmp/ref"
      awk -v a="$et" -v b="$rt" 'BEGIN { print a / b }' >>"$tmp/r_ref"
    fi
    rm -f "$tmp/exact.bmp" "$tmp/art.bmp" "$tmp/ref.bmp"
  done
  ex_mb=$(cut -d' ' -f2 "$tmp/exact" | maximum)
  art_mb=$(cut -d' ' -f2 "$tmp/art" | maximum)
  ref_t=- r_ref=-
  if [ -n "$ref" ]; then
    ref_t=$(printf '%.4f' "$(median <"$tmp/ref")")
    r_ref=$(printf '%.3f' "$(median <"$tmp/r_ref")")
  fi
  printf '%-6s %10.4f %10.4f %10s %8.3f %8s %9.1f %9.1f %8.3f\n' "$wheel" \
    "$(cut -d' ' -f1 "$tmp/exact" | median)" "$(cut -d' ' -f1 "$tmp/art" | median)" "$ref_t" \
    "$(median <"$tmp/r_art")" "$r_ref" "$(awk -v m="$ex_mb" 'BEGIN { print m / 1024 }')" \
    "$(awk -v m="$art_mb" 'BEGIN { print m / 1024 }')" \
    "$(awk -v a="$ex_mb" -v b="$art_mb" 'BEGIN { print a / b }')"
done

# PNG of the 28800-pixel Gray wheel, whole process, beside cairo's PNG writer
# (about 16 s and 900 MB a run, so three runs): time, peak memory, file size.
echo
printf '%-10s %10s %10s %7s %9s %9s %9s %9s\n' file "ours s" "ref s" ratio "ours MB" "ref MB" \
  "ours fMB" "ref fMB"
: >"$tmp/ours" ; : >"$tmp/ref" ; : >"$tmp/ratio"
for _ in 1 2 3; do
  # shellcheck disable=SC2046  # ours_args gives separate words
  read -r t m < <(timed "$cli" -o "$tmp/ours.png" $(ours_args gray 28800))
  echo "$t $m $(stat -c %s "$tmp/ours.png")" >>"$tmp/ours"
  if [ -n "$ref" ]; then
    read -r rt rm < <(timed "$ref" gray 28800 "$tmp/ref.png")
    echo "$rt $rm $(stat -c %s "$tmp/ref.png")" >>"$tmp/ref"
    awk -v a="$t" -v b="$rt" 'BEGIN { print a / b }' >>"$tmp/ratio"
  fi
  rm -f "$tmp/ours.png" "$tmp/ref.png"
done
mb() { awk '{ printf "%.2f", $1 / 1024 }'; }
ours_t=$(cut -d' ' -f1 "$tmp/ours" | median)
ours_mb=$(cut -d' ' -f2 "$tmp/ours" | maximum | mb)
ours_f=$(cut -d' ' -f3 "$tmp/ours" | maximum | awk '{ printf "%.2f", $1 / 1e6 }')
if [ -n "$ref" ]; then
  ref_t=$(printf '%.4f' "$(cut -d' ' -f1 "$tmp/ref" | median)")
  ref_mb=$(cut -d' ' -f2 "$tmp/ref" | maximum | mb)
  ref_f=$(cut -d' ' -f3 "$tmp/ref" | maximum | awk '{ printf "%.2f", $1 / 1e6 }')
  ratio=$(printf '%.4f' "$(median <"$tmp/ratio")")
else
  ref_t=- ref_mb=- ref_f=- ratio=-
fi
printf '%-10s %10.4f %10s %7s %9s %9s %9s %9s\n' "gray.png" "$ours_t" "$ref_t" "$ratio" \
  "$ours_mb" "$ref_mb" "$ours_f" "$ref_f"

# What a file costs beside its drawing: both wheels at 28800 pixels, whole
# process, the BMP and the PNG written to a file beside the same run writing to
# /dev/null (drawn alike, its bytes thrown away), in turn, 9 pairs each; the
# ratio column is the median of the pairs' ratios, the memory the largest peak.
echo
printf '%-6s %-4s %10s %10s %7s %9s %9s\n' wheel file "file s" "null s" ratio "file MB" "null MB"
for wheel in gray incr; do
  for fmt in bmp png; do
    : >"$tmp/file" ; : >"$tmp/null" ; : >"$tmp/ratio"
    for _ in $(seq 9); do
      # shellcheck disable=SC2046  # ours_args gives separate words
      read -r t m < <(timed "$cli" -o "$tmp/ours.$fmt" $(ours_args "$wheel" 28800))
      # shellcheck disable=SC2046
      read -r nt nm < <(timed "$cli" -o /dev/null $(ours_args "$wheel" 28800))
      echo "$t $m" >>"$tmp/file"
      echo "$nt $nm" >>"$tmp/null"
      awk -v a="$t" -v b="$nt" 'BEGIN { print a / b }' >>"$tmp/ratio"
      rm -f "$tmp/ours.$fmt"
    done
    printf '%-6s %-4s %10.4f %10.4f %7.3f %9.1f %9.1f\n' "$wheel" "$fmt" \
      "$(cut -d' ' -f1 "$tmp/file" | median)" "$(cut -d' ' -f1 "$tmp/null" | median)" \
      "$(median <"$tmp/ratio")" \
      "$(cut -d' ' -f2 "$tmp/file" | maximum | awk '{ print $1 / 1024 }')" \
      "$(cut -d' ' -f2 "$tmp/null" | maximum | awk '{ print $1 / 1024 }')"
  done
done

# The vector files of the 28800-pixel Gray wheel (2.0 in across), whole process
# (pulsedisc-cli with -o FILE.svg, .pdf or .dxf and --style): ours in each style against the reference's .svg and .pdf (cairo writes no DXF),
# and the files' sizes.
echo
printf '%-4s %-8s %10s %10s %7s %9s %9s\n' file style "ours s" "ref s" ratio "ours KB" "ref KB"
for fmt in svg pdf dxf; do
  for style in artwork exact; do
    : >"$tmp/ours" ; : >"$tmp/ref" ; : >"$tmp/ratio"
    vref=$ref
    [ "$fmt" = dxf ] && vref=
    for _ in $(seq 9); do
      # shellcheck disable=SC2046  # the options are meant to split
      read -r t _ < <(timed "$cli" $(ours_args gray 28800) -o "$tmp/ours.$fmt" --style "$style")
      echo "$t" >>"$tmp/ours"
      ours_kb=$(stat -c %s "$tmp/ours.$fmt" | awk '{ printf "%.1f", $1 / 1024 }')
      if [ -n "$vref" ]; then
        read -r rt _ < <(timed "$vref" gray 28800 "$tmp/ref.$fmt")
        echo "$rt" >>"$tmp/ref"
        awk -v a="$t" -v b="$rt" 'BEGIN { print a / b }' >>"$tmp/ratio"
        ref_kb=$(stat -c %s "$tmp/ref.$fmt" | awk '{ printf "%.1f", $1 / 1024 }')
      fi
      rm -f "$tmp/ours.$fmt" "$tmp/ref.$fmt"
    done
    ours_t=$(median <"$tmp/ours")
    if [ -n "$vref" ]; then
      printf '%-4s %-8s %10.4f %10.4f %7.3f %9s %9s\n' "$fmt" "$style" "$ours_t" \
        "$(median <"$tmp/ref")" "$(median <"$tmp/ratio")" "$ours_kb" "$ref_kb"
    else
      printf '%-4s %-8s %10.4f %10s %7s %9s %9s\n' "$fmt" "$style" "$ours_t" - - "$ours_kb" -
    fi
  done
done

# pdftoppm's peak memory on the PDFs of a 100,000-cell wheel at 600 dpi.
echo
"$root/bench/pdf-memory.sh" "$cli"

# The Google Benchmarks: the preview, the wheel check, a scan's check, the check window's view,
# the vector writers (a 100,000-cell track among them).
for bench in pulsedisc_bench pulsedisc_bench_check pulsedisc_bench_scan pulsedisc_bench_view pulsedisc_bench_vector; do
  echo
  if [ -x "$build/bench/$bench" ]; then
    "$build/bench/$bench"
  else
    echo "run-bench: $build/bench/$bench not built"
  fi
done
