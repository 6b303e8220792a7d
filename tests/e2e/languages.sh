#!/usr/bin/env bash
# The app in German, in Arabic and in the accented pseudo-language, chosen by
# the system's language alone: the tabs, buttons and messages speak it, and
# in Arabic the window runs right to left (the search button on the left,
# the first tab on the right, pause left of stop). With a third argument,
# every screen at the default size is pictured there as LANGUAGE-SCREEN.png:
# home, search, player, history, favourites, own-station form, settings.
set -euo pipefail
app=$1
catalogue=$2
shots=${3:-}

here=$(dirname "$0")
source "$here/sandbox.sh"
source "$here/window.sh"
window_sandbox

picture() { [ -z "$shots" ] || import -window root -crop "400x700+$wx+$wy" "$shots/$language-$1.png"; }

# What the screens call things in LANGUAGE: the Settings tab, the search
# field, the player's history button, the favourites' menu and its
# first entry; in Arabic also the search button, the title, pause and stop.
words() {
  case $1 in
    de) settings=Einstellungen search="Sender suchen" history=Titelverlauf
        menu="Eigene Sender" add="Sender hinzufügen" ;;
    ar) settings=الإعدادات search="البحث عن محطات" history="سجل الأغاني"
        menu="محطاتك الخاصة" add="إضافة محطة" ;;
    en_XA) settings="\[Šéttîñgš" search="\[Šéårçh štåtîöñš" history="\[Šöñg hîštörý"
        menu="\[Štåtîöñš öf" add="\[Ådd å štåtîöñ" ;;
  esac
}

for language in de ar en_XA; do
  words "$language"
  LANGUAGE=$language sandbox_launch "$app"
  waitlog '<-- 200 OK .*stations?page=1&limit=50$' 150 || fail "the first page did not arrive in $language"
  sleep 1.2
  sandbox_focus
  waitlog "\[Main\] Language: $language" 10 || fail "the app did not take $language from the system"
  eventually atspi whole "^page tab \"$settings" || fail "the Settings tab is not \"$settings\" in $language"
  picture home
  if [ "$language" = ar ]; then
    eventually atspi before '^push button "البحث عن محطات"' '^page tab "المحطات"' \
      || fail "the search button is not on the left in Arabic"
  fi

  key ctrl+f
  eventually atspi whole "^(text|entry) \"$search" || fail "the search field is not named in $language"
  picture search
  key Escape
  sleep 0.6

  # A station plays; its player, then the history behind it.
  focus_on '^list item "Radio Čakovec'
  key Return
  waitlog '\[AudioService\] Playback started successfully' 150 || fail "the station did not play in $language"
  focus_on '^push button ".*Radio Čakovec'
  key Return
  sleep 0.8
  picture player
  if [ "$language" = ar ]; then
    eventually atspi before '^push button "إيقاف مؤقت"' '^push button "إيقاف"$' \
      || fail "the player's controls do not run right to left in Arabic"
  fi
  focus_on "^push button \"$history"
  key Return
  sleep 0.8
  picture history
  key Escape
  sleep 0.6
  key Escape
  sleep 0.6

  focus_on '^page tab'
  key Right
  sleep 0.6
  picture favorites
  focus_on "^push button \"$menu"
  key Return
  sleep 0.4
  focus_on "^menu item \"$add" Down
  key Return
  sleep 0.8
  picture own-station
  key Escape
  sleep 0.5
  focus_on '^page tab'
  key Right
  sleep 0.6
  picture settings
  echo "ok: the app speaks $language"
  kill "$app_pid"
  wait "$app_pid" 2>/dev/null || true
done
