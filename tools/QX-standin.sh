#!/bin/sh
# A stand-in for the invoicing program, for the demo: shows what it received in
# QX.CNF (code page 437, shown in UTF-8) a screenful at a time, and waits for Enter.
{
  printf 'QX stand-in: the invoicing program starts here and reads QX.CNF:\n\n'
  if [ -f QX.CNF ]; then
    # The version line first, then each setting under its entry number.
    iconv -f CP437 -t UTF-8 QX.CNF | tr -d '\r' |
      awk 'NR == 1 { print "    " $0; next } { printf "%2d  %s\n", NR - 1, $0 }'
  else
    printf '(no QX.CNF: the settings were reset; the next start of cnf-qx21 writes the defaults)\n'
  fi
} | if [ -t 1 ] && command -v more >/dev/null 2>&1; then more; else cat; fi
printf '\nPress Enter to end the demo. '
read -r _
