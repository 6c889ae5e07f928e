#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Measures what the browser page's flower pictures cost and lose: for each
# WebP quality, the six pictures' bytes together and the worst picture's
# PSNR against its PNG, scaled as the page draws it (a design-size cell, a
# 128-pixel cell) and at full size. The build's quality is the lowest whose
# worst stays at 40 dB or more at both cell sizes.
#   scripts/measure-pictures.sh [quality ...]
set -euo pipefail
cd "$(dirname "$0")/.."
qualities=("${@:-60 70 75 80 85 90 95}")
read -r -a qualities <<<"${qualities[*]}"
flowers=src/desktop/resources/flowers
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

psnr() { compare -metric PSNR "$1" "$2" null: 2>&1 || true; }
printf '%-8s %8s %12s %12s %12s\n' format bytes "PSNR 55x33" "PSNR 128" "PSNR 256"
png=0
for picture in "$flowers"/flower*.png; do
    convert "$picture" -strip -define png:compression-level=9 "$work/small.png"
    png=$((png + $(stat -c %s "$work/small.png")))
done
printf '%-8s %8d %12s %12s %12s\n' png "$png" lossless lossless lossless
for quality in "${qualities[@]}"; do
    bytes=0
    declare -A worst=([55x33]=999 [128x128]=999 [256x256]=999)
    for picture in "$flowers"/flower*.png; do
        cwebp -quiet -q "$quality" -m 6 -sharp_yuv -metadata none "$picture" -o "$work/p.webp"
        bytes=$((bytes + $(stat -c %s "$work/p.webp")))
        dwebp -quiet "$work/p.webp" -o "$work/p.png"
        for size in 55x33 128x128 256x256; do
            convert "$picture" -resize "$size!" "$work/a.png"
            convert "$work/p.png" -resize "$size!" "$work/b.png"
            value=$(psnr "$work/a.png" "$work/b.png")
            worst[$size]=$(awk -v a="${worst[$size]}" -v b="$value" 'BEGIN { print (b < a ? b : a) }')
        done
    done
    printf '%-8s %8d %12.1f %12.1f %12.1f\n' "webp q$quality" "$bytes" "${worst[55x33]}" "${worst[128x128]}" "${worst[256x256]}"
done
