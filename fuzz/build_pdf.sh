#!/usr/bin/env bash
# Builds the PDF reader's two fuzz targets with clang and libFuzzer into build-fuzz/:
#   fuzz_pdf_here  poppler in the fuzzer's process: shows what poppler itself does with an input
#   fuzz_pdf       the reader as the program runs it, poppler in a helper process per input
#                  (ozra_pdf_text, built beside it)
# and a dictionary of PDF words, since mutations rarely spell "endstream" by chance.
# Seeds: run the PDF reader's test with OZRA_FUZZ_SEEDS set, for instance
#   OZRA_FUZZ_SEEDS=build-fuzz/corpus_pdf QT_QPA_PLATFORM=offscreen build/<yours>/tests/documents/documents_pdf_text
# then, for instance (-fork keeps going past a finding and saves each one):
#   build-fuzz/fuzz_pdf_here -dict=build-fuzz/pdf.dict -fork=8 -ignore_crashes=1 -ignore_timeouts=1 \
#       -ignore_ooms=1 -max_total_time=600 -rss_limit_mb=2048 -timeout=10 build-fuzz/corpus_pdf
#   build-fuzz/fuzz_pdf -dict=build-fuzz/pdf.dict -reload=0 -max_total_time=600 -rss_limit_mb=2048 -timeout=10 build-fuzz/corpus_pdf
# (-reload=0: fuzz_pdf keeps few of the inputs it is given, and libFuzzer, rereading the
# folder, runs all the others once more, past -max_total_time.)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out="$root/build-fuzz"
mkdir -p "$out/corpus_pdf"
# Word splitting wanted: pkg-config prints several flags.
# shellcheck disable=SC2207
poppler=($(pkg-config --cflags --libs poppler-cpp))
flags=(-std=c++20 -O1 -g -Wall -Wextra -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -I"$root")
# The helper fuzz_pdf runs poppler in, with the sanitizers but not libFuzzer: its own main.
clang++ "${flags[@]/-fsanitize=fuzzer,/-fsanitize=}" "$root/documents/pdf_helper_main.cpp" "$root/documents/pdf_pages.cpp" \
    "${poppler[@]}" -o "$out/ozra_pdf_text"
reader=("$root/documents/pdf_text.cpp" "$root/documents/pdf_pages.cpp")
clang++ "${flags[@]}" -DOZRA_FUZZ_PDF_HERE "$root/fuzz/fuzz_pdf.cpp" "${reader[@]}" "${poppler[@]}" \
    -o "$out/fuzz_pdf_here"
clang++ "${flags[@]}" -DOZRA_PDF_HELPER_BUILD_PATH="\"$out/ozra_pdf_text\"" "$root/fuzz/fuzz_pdf.cpp" "${reader[@]}" \
    "${poppler[@]}" -o "$out/fuzz_pdf"
cat > "$out/pdf.dict" <<'WORDS'
"%PDF-1.4"
"%%EOF"
"obj"
"endobj"
"stream\x0a"
"\x0aendstream"
"xref"
"trailer"
"startxref"
"<<"
">>"
" R"
"/Type"
"/Catalog"
"/Pages"
"/Page"
"/Kids"
"/Count"
"/Parent"
"/Contents"
"/Resources"
"/MediaBox"
"/Rotate"
"/Length"
"/Filter"
"/FlateDecode"
"/ASCIIHexDecode"
"/ASCII85Decode"
"/LZWDecode"
"/RunLengthDecode"
"/DecodeParms"
"/Predictor"
"/Font"
"/Subtype"
"/Type1"
"/Type0"
"/Type3"
"/TrueType"
"/CIDFontType2"
"/DescendantFonts"
"/BaseFont"
"/Encoding"
"/Differences"
"/ToUnicode"
"/FirstChar"
"/Widths"
"/W"
"/XObject"
"/Form"
"/Subtype /Form"
"/BBox"
"/Matrix"
"/ObjStm"
"/XRef"
"/Index"
"/Prev"
"/Size"
"/Root"
"/Encrypt"
"/ID"
"/Annots"
"/Linearized"
"BT"
"ET"
"Tf"
"Td"
"TD"
"Tm"
"T*"
"Tj"
"TJ"
"Tc"
"Tw"
"Tz"
"TL"
"Tr"
"'"
"\x22"
"Do"
"q"
"Q"
"cm"
"begincmap"
"endcmap"
"beginbfchar"
"endbfchar"
"beginbfrange"
"endbfrange"
"begincodespacerange"
"endcodespacerange"
WORDS
echo "built $out/fuzz_pdf_here and $out/fuzz_pdf"
