#!/usr/bin/env bash
# Writes the seeds of fuzz_xls (tests/fuzz/corpus/xls/): what the workbook reader program says of
# two small workbooks written by xlwt (Debian's python3-xlwt): every kind of value with an empty
# cell and a blank row, and a sheet of titles only.
# usage: bash tests/fuzz/make-xls-seeds.sh <path of gvia-xlsread>
set -euo pipefail
reader="$1"
cd "$(dirname "$0")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 - "$work" <<'PY'
import sys, datetime, xlwt
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('list')
for c, t in enumerate(['מספר', 'שם', 'תאריך', 'שעה', 'סכום']):
    ws.write(0, c, t)
ws.write(1, 0, 12)
ws.write(1, 1, 'כהן (משה) "הבן"')
ws.write(1, 2, datetime.date(2006, 3, 1), xlwt.easyxf(num_format_str='dd/mm/yyyy'))
ws.write(1, 3, datetime.time(14, 30), xlwt.easyxf(num_format_str='hh:mm'))
ws.write(1, 4, -1500.25)
ws.write(3, 1, '')
ws.write(4, 4, 1e300)
wb.save(sys.argv[1] + '/values.xls')
wb = xlwt.Workbook(encoding='utf-8')
ws = wb.add_sheet('titles')
ws.write(0, 0, 'title')
wb.save(sys.argv[1] + '/titles.xls')
PY
"$reader" "$work/values.xls" > corpus/xls/values.out
"$reader" "$work/titles.xls" > corpus/xls/titles.out
