#!/usr/bin/env bash
# The README's pictures of the real editor: builds build/mme, runs it in a
# private tmux server at 80 x 25 on the worked example, clicks its way to each
# screen as a user would, and turns what the pane shows, colours included,
# into an SVG under doc/.  Needs tmux and what `make build` needs.
#
#   tools/screenshots.sh        writes doc/main_screen.svg, doc/option_list_editor.svg
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

make build >/dev/null

work=$(mktemp -d)
socket=mme-screenshots-$$
tmx() { tmux -L "$socket" "$@"; }
cleanup() {
  tmx kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# The 16-colour terminal type, so that bright colours are colours, not bold.
printf 'set -g default-terminal tmux-256color\nset -g status off\n' >"$work/tmux.conf"
cp fuzz/corpus/text_file/worked_example.kmt "$work/MENUS.KMT"
tmx -f "$work/tmux.conf" new-session -d -x 80 -y 25 -s mme \
  "cd '$work' && exec '$root/build/mme' MENUS.KMT"

# A pointer move or click at a cell (counted from 0), as SGR mouse reports.
sgr() { printf '\033[<%d;%d;%d%s' "$1" $(($2 + 1)) $(($3 + 1)) "$4"; }
send() { tmx send-keys -t mme -l "$1"; }
moveTo() { send "$(sgr 35 "$1" "$2" M)"; }
clickAt() { send "$(sgr 35 "$1" "$2" M)$(sgr 0 "$1" "$2" M)$(sgr 0 "$1" "$2" m)"; }

# Waits until `text` shows on the screen and the screen has stopped changing.
waitFor() {
  local tries=0 before now
  until tmx capture-pane -p -t mme | grep -qF -- "$1"; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ]; then
      echo "screenshots: \"$1\" never showed; the screen was:" >&2
      tmx capture-pane -p -t mme >&2
      exit 1
    fi
    sleep 0.1
  done
  before=$(tmx capture-pane -p -e -t mme)
  while sleep 0.2; now=$(tmx capture-pane -p -e -t mme); [ "$now" != "$before" ]; do
    before=$now
  done
}

# The pane's cells as SVG: one rectangle per run of a background colour, one
# text element per run of a foreground colour, on a grid of 10 x 19 pixels.
# At 16.6 pixels a monospace font advances 10 pixels a character, so the grid
# holds also where textLength is not honoured; the line boxes' 19 pixels join
# the box-drawing characters of one row to the next.
toSvg() {
  tmx capture-pane -p -e -N -t mme | LC_ALL=C awk -v title="$1" '
    BEGIN {
      split("000000 AA0000 00AA00 AA5500 0000AA AA00AA 00AAAA AAAAAA " \
            "555555 FF5555 55FF55 FFFF55 5555FF FF55FF 55FFFF FFFFFF", rgb, " ")
      for (i = 0; i < 16; i++) colour[i] = "#" rgb[i + 1]
      fg = -1; bg = -1; bold = 0; reverse = 0; row = 0
    }
    function sgr(params,    n, p, i) {
      n = split(params, p, ";")
      if (n == 0) { p[1] = 0; n = 1 }
      for (i = 1; i <= n; i++) {
        code = p[i] + 0
        if (code == 0) { fg = -1; bg = -1; bold = 0; reverse = 0 }
        else if (code == 1) bold = 1
        else if (code == 22) bold = 0
        else if (code == 7) reverse = 1
        else if (code == 27) reverse = 0
        else if (code >= 30 && code <= 37) fg = code - 30
        else if (code == 39) fg = -1
        else if (code >= 40 && code <= 47) bg = code - 40
        else if (code == 49) bg = -1
        else if (code >= 90 && code <= 97) fg = code - 82
        else if (code >= 100 && code <= 107) bg = code - 92
        else if ((code == 38 || code == 48) && p[i + 1] == 5) {
          if (code == 38) fg = p[i + 2] % 16; else bg = p[i + 2] % 16
          i += 2
        }
      }
    }
    function escaped(text) {
      gsub(/&/, "\\&amp;", text); gsub(/</, "\\&lt;", text); gsub(/>/, "\\&gt;", text)
      return text
    }
    {
      line = $0; column = 0; i = 1; n = length(line)
      while (i <= n) {
        c = substr(line, i, 1)
        if (c == "\033" && substr(line, i + 1, 1) == "[") {
          j = i + 2
          while (j <= n && substr(line, j, 1) !~ /[A-Za-z]/) j++
          if (substr(line, j, 1) == "m") sgr(substr(line, i + 2, j - i - 2))
          i = j + 1
          continue
        }
        # One character: a UTF-8 lead byte and its continuation bytes.
        size = 1
        if (c >= "\360") size = 4; else if (c >= "\340") size = 3; else if (c >= "\300") size = 2
        f = fg < 0 ? "#AAAAAA" : colour[fg]
        b = bg < 0 ? "#000000" : colour[bg]
        if (bold && fg >= 0 && fg < 8) f = colour[fg + 8]
        if (reverse) { t = f; f = b; b = t }
        text[row, column] = substr(line, i, size); ink[row, column] = f; paper[row, column] = b
        column++; i += size
      }
      row++
    }
    END {
      w = 80 * 10; h = 25 * 19
      printf "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" viewBox=\"0 0 %d %d\" role=\"img\">\n", w, h, w, h
      printf "<title>%s</title>\n", title
      printf "<rect width=\"%d\" height=\"%d\" fill=\"#000000\"/>\n", w, h
      for (r = 0; r < 25; r++)
        for (c = 0; c < 80; c = e) {
          for (e = c + 1; e < 80 && paper[r, e] == paper[r, c]; e++);
          if (paper[r, c] != "#000000" && paper[r, c] != "")
            printf "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"19\" fill=\"%s\"/>\n", c * 10, r * 19, (e - c) * 10, paper[r, c]
        }
      print "<g font-family=\"DejaVu Sans Mono, Menlo, Consolas, monospace\" font-size=\"16.6\" xml:space=\"preserve\">"
      for (r = 0; r < 25; r++)
        for (c = 0; c < 80; c = e) {
          run = text[r, c]
          for (e = c + 1; e < 80 && ink[r, e] == ink[r, c]; e++) run = run text[r, e]
          if (run ~ /^ *$/) continue
          lead = 0
          while (substr(run, lead + 1, 1) == " ") lead++
          sub(/^ +/, "", run)
          trail = 0
          while (substr(run, length(run) - trail, 1) == " ") trail++
          sub(/ +$/, "", run)
          printf "<text x=\"%d\" y=\"%d\" fill=\"%s\" textLength=\"%d\" lengthAdjust=\"spacingAndGlyphs\">%s</text>\n", (c + lead) * 10, r * 19 + 15, ink[r, c], (e - c - lead - trail) * 10, escaped(run)
        }
      print "</g>"
      print "</svg>"
    }' >"$2"
  echo "screenshots: wrote $2"
}

# The main screen with the worked example loaded, the pointer on its menu.
waitFor "C:MENUS.KMT"
moveTo 3 6
waitFor "Press L_Btn for Editing"
toSvg "mme: the main screen" doc/main_screen.svg

# The option list editor of the menu Edit, with the option command box and
# the option data box of Copy open.
clickAt 3 6
waitFor "Modify Menu Entry"
clickAt 8 10
waitFor "Rename"
clickAt 16 14
waitFor "Define the Macro Data"
toSvg "mme: the option list editor with its boxes open" doc/option_list_editor.svg
