#!/bin/sh
# Stands in for the web browser in the link tests. Wine's winebrowser runs
# the command of HKCU\Software\Wine\WineBrowser "Browsers" with the address
# appended, here: sh record-browser.sh OUT ADDRESS. Appends ADDRESS to OUT.
out=$1
shift
printf '%s\n' "$*" >>"$out"
