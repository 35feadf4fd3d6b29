#!/usr/bin/env bash
# A whole evening with the real player against the demo panel, by keys alone, from an empty data
# folder: intro, terms, sign-in, a long movie played with its audio menu opened and left at 95 s,
# "Seguir Viendo" leading back to it at that point, three channel zaps, an episode from its
# series page, a search, a heart seen on "Mis Favoritos", a new profile with nothing to go on
# with, a PIN asked for on a blocked chip, sign-out and sign-in again. Every step is checked on
# the player's trace (the focused control's accessible name, the screen on top, what the player
# plays and where), not just by its surviving. Screenshots of a few steps go to the given folder.
# Arguments: the player, the demo panel, the folder for screenshots.
set -euo pipefail
player=$1
panel=$2
shots=$3
mkdir -p "$shots"

source "$(dirname "$0")/../support/demo-session.sh"
run=evening
log="$work/player.log"
source "$(dirname "$0")/../support/trace-session.sh"

start_demo_panel "$panel"
start_player "$log"

# From the user field: the demo account typed in, signed in, the shell's catalogue shown.
sign_in() {
  xdotool type --delay 60 "demo"
  key Down
  expect_focus "Contraseña"
  xdotool type --delay 60 "demo"
  key Down
  expect_focus "INICIAR SESIÓN"
  key Return
  expect_screen MainShell 60
  expect "catalogue shown" 90
}

# 1. First start: the intro plays out by itself; the sign-in screen opens with the terms over it.
expect_screen IntroScreen
expect_screen LoginScreen 60
sleep 1.5
# Arrow Down reads the notice to its end and then reaches "Aceptar y Continuar".
press_until Down "Aceptar y Continuar" 40 5
key Return
expect_focus "Usuario"
sign_in
sleep 1

# 2. Down to the events rail's first card, Left to the rail on "Inicio" (Left on the carousel
# would only go back a slide), down to "Películas"; Right to its chips, Down into the grid.
key Down
next_focus
key Left
expect_focus "Inicio"
press_until Down "Películas"
key Return
key Right
expect_focus "Todas"
key Down
next_focus

# The third card, a seven-minute movie; the first is the newest of "Acción", the first rail
# after "Seguir Viendo" on the home page.
movie="El Tren en Llamas"
press_until Right "$movie" 2
key Return
expect_screen PlayerScreen
expect "\] debug: player \"$(literal "$movie")\" loading\$"
expect_position "$movie" 0 60
# Up from play/pause to the top bar, along it to the audio menu; its first row takes the focus.
reveal_overlay
key Up
expect_focus "Bloquear Pantalla"
press_until Right "Pistas de Audio / Idiomas"
key Return
# The fixed row first, then the engine's list: its two pseudo-entries and the clip's two tracks.
expect_focus "Audio Automático (Default)"
press_until Down "ENG" 4
press_until Down "SPA" 1
sleep 1
import -window root "$shots/evening-audio-menu.png"
# Escape closes the menu and gives the focus back to its button.
key Escape
expect_focus "Pistas de Audio / Idiomas"

# Down to the centre row, down again to the position slider; Right seeks 10 s at a time (9 s
# on within 8 s is no mere playing on), one step once the last has landed, to past 85 s;
# playing on reaches 95 s. Leaving there, with more than 300 s left of the seven minutes, is
# not finished.
press_until Down "Posición" 2
while [ "$position" -lt 85 ]; do
  key Right
  expect_position "$movie" $((position + 9)) 8
done
expect_position "$movie" 95 30
left_at=$position
key Escape
expect_focus "Salir"
key Return
# The focus is back on the card, and stays there.
expect_back MainShell "$movie"
focus_stays

# 3. Left along the row and out to the rail on "Películas", up to "Inicio"; Right into the page
# on the carousel, Down to the events, Down to "Seguir Viendo": the movie is its first card. One
# more Down shows the first card of the next rail, which a profile without history reaches
# straight from the events.
home_to_continue_watching "$movie"
sleep 1
import -window root "$shots/evening-home.png"
key Down
next_card
after_watching=$focused
key Up
next_card_is "Seguir Viendo" "$movie"
# Reopened, it plays on from where it was left: the first position shown is that one.
key Return
expect_screen PlayerScreen
expect "\] debug: player \"$(literal "$movie")\" loading\$"
expect "\] debug: player \"$(literal "$movie")\" at "
resumed=$(seconds_of "$last")
[ "$resumed" -ge "$left_at" ] && [ "$resumed" -le $((left_at + 2)) ] ||
  fail "left at $left_at s, reopened at $resumed s"
key Escape
expect_focus "Salir"
key Return
expect_back MainShell "$movie"

# 4. The first channel of "TV en Vivo"; once the overlay has hidden (the focus on the player
# itself), Right zaps to the next channel, Right again, and Left back.
key Left
expect_focus "Inicio"
press_until Down "TV en Vivo"
key Return
key Right
expect_focus "Todos"
key Down
next_focus
channel=$focused
key Return
expect_screen PlayerScreen
expect "\] debug: player \"$(literal "$channel")\" live\$" 60
zapped=("$channel")
for k in Right Right Left; do
  expect_focus "Reproductor" 20
  key "$k"
  # The channel left may still report a moment of buffering of its own.
  title=${zapped[-1]}
  while [ "$title" = "${zapped[-1]}" ]; do
    expect '\] debug: player "[^"]*" loading$'
    title=${last#*debug: player \"}
    title=${title%\" loading}
  done
  expect "\] debug: player \"$(literal "$title")\" live\$" 60
  zapped+=("$title")
done
[ "${zapped[1]}" != "${zapped[0]}" ] && [ "${zapped[2]}" != "${zapped[1]}" ] &&
  [ "${zapped[2]}" != "${zapped[0]}" ] && [ "${zapped[3]}" = "${zapped[1]}" ] ||
  fail "zapped through: ${zapped[*]}"
key Escape
expect_focus "Salir"
key Return
# The card of the channel last watched holds the focus, not the one first opened.
expect_back MainShell "${zapped[3]}"

# 5. "Series", its first series; the first season's chip has the focus, Down to its first
# episode, played for a few seconds and left; back on the series page, Escape closes it. Left
# along the channels' row to the rail.
press_until Left "TV en Vivo" 6
press_until Down "Series"
key Return
key Right
expect_focus "Todas"
key Down
next_focus
series=$focused
key Return
expect_screen SeriesDetailScreen
expect_focus "Temporada 1" 30
key Down
next_focus
episode_row=$focused
case "$episode_row" in Episodio*) ;; *) fail "the first season's first row is \"$episode_row\"" ;; esac
key Return
expect_screen PlayerScreen
expect '\] debug: player "[^"]*" loading$'
episode=${last#*debug: player \"}
episode=${episode%\" loading}
expect_position "$episode" 3 60
key Escape
expect_focus "Salir"
key Return
expect_back SeriesDetailScreen "$episode_row"
key Escape
expect_back MainShell "$series"

# 6. "Buscar": its field takes the focus and the text; Down to the only result.
key Left
expect_focus "Series"
press_until Up "Buscar"
key Return
sleep 1
found="El Faro en Llamas"
xdotool type --delay 100 "faro en llamas"
sleep 2
key Down
expect_focus "$found"

# 7. The movie opened from the result; Up to the top bar, Right to the heart, which turns
# "Añadir" into "Quitar" (read when the focus comes back to it); left, and "Mis Favoritos" lists it.
key Return
expect_screen PlayerScreen
expect_position "$found" 1 60
reveal_overlay
key Up
expect_focus "Bloquear Pantalla"
key Right
expect_focus "Añadir"
key Return
sleep 1
key Right
expect_focus "Silenciar"
key Left
expect_focus "Quitar"
key Escape
expect_focus "Salir"
key Return
expect_back MainShell "$found"
key Left
expect_focus "Buscar"
press_until Down "Mis Favoritos"
key Return
sleep 1
key Right
expect_focus "$found"

# 8. "Perfiles": Right to the only profile, Right to "Agregar Perfil"; the dialog's name field
# takes the name, Down to the avatars, Down to the buttons and on to "Guardar". Left to the new
# profile, chosen: the home page, where Down from the events reaches the rail after "Seguir
# Viendo", since the new profile has watched nothing.
key Left
expect_focus "Mis Favoritos"
press_until Down "Perfiles"
key Return
key Right
next_focus
key Right
expect_focus "Agregar Perfil"
key Return
expect_focus "Nombre del perfil"
xdotool type --delay 80 "Ana"
key Down
next_focus
key Down
next_focus
press_until Right "Guardar" 2
key Return
expect_focus "Agregar Perfil"
key Left
expect_focus "Ana"
key Return
# The home page takes the focus on its carousel (the slides may come a moment later).
sleep 2
key Down
expect_event_card
key Down
next_card
[ "$focused" = "$after_watching" ] || fail "the focus went to \"$focused\", not to \"$after_watching\""
store=$(find "$work/data" -name preferences.json | head -n1)
grep -q '"velmora_active_profile_v1":"{[^}]*Ana' "$store" || fail "Ana is not the active profile"

# 9. "Ajustes": Right into its menu on "Mi Cuenta", Down to "Control Parental", Right to the
# new PIN's field; "Crear PIN" opens the categories dialog on its search field. Down to the tabs
# ("TV en Vivo"), Down to the first category, ticked; Down past the others to "Cancelar", Right
# to "Aceptar y Guardar".
key Left
expect_focus "Inicio"
press_until Down "Ajustes"
key Return
sleep 1
key Right
expect_focus "Mi Cuenta"
key Down
expect_focus "Control Parental"
key Return
key Right
expect_focus "Nuevo PIN"
xdotool type --delay 150 "2580"
key Down
expect_focus "Crear PIN"
key Return
expect_focus "Buscar categoría"
key Down
expect_focus "TV en Vivo"
key Down
expect_focus "Noticias"
key space
press_until Down "Cancelar" 6
key Right
expect_focus "Aceptar y Guardar"
key Return
sleep 1
grep -q '"velmora_blocked_cats": *\[ *"1" *\]' "$store" || fail "the blocked category is not stored"

# 10. "TV en Vivo": its chips, Right to the blocked "Noticias"; Enter asks for the PIN, which
# opens the category.
press_until Left "Ajustes" 4
press_until Up "TV en Vivo"
key Return
key Right
expect_focus "Todos"
key Right
expect_focus "Noticias"
key Return
expect_focus "PIN"
sleep 0.5
import -window root "$shots/evening-pin.png"
xdotool type --delay 150 "2580"
key Return
expect_focus "Noticias"
sleep 2
key Down
next_focus
case "$focused" in
  "Canal 24 Noticias" | "Info Directo" | "Noticias Mundo" | "Economía Hoy" | "Tiempo y Clima" | \
    "Noticias Regionales" | "Debate Abierto" | "Última Hora") ;;
  *) fail "\"$focused\" is not a news channel" ;;
esac

# 11. "Cerrar Sesión", answered with its own button: the sign-in screen, its user field focused
# as it appears.
key Left
expect_focus "TV en Vivo"
press_until Down "Cerrar Sesión"
key Return
sleep 1
key Return
signed_out_at=$checked
expect "showing the sign-in screen"
checked=$signed_out_at
expect_back LoginScreen "Usuario"

# 12. Signing in again leads to the shell and its catalogue.
sign_in

kill "$player_pid"
wait "$player_pid" 2>/dev/null || true
# The password never reaches the log.
if grep -q "password=demo\|demo@\|/demo/demo" "$log"; then
  fail "a credential reached the log"
fi
check_qml_log "$log"
echo "evening e2e: 1 passed, 0 failed"
