#!/usr/bin/env bash
# Thirty starts at the same moment, with every lock-file path a start could use turned into a link elsewhere: exactly
# one window shows, every other start ends with 0 and shows nothing.
source "$(dirname "$0")/comum.sh"
inicia_x
instala_programa "$TMP_E2E/prog" TabFCPUFDest.db TabICMSUFDest.db

alheia="$TMP_E2E/alheia"
mkdir -p "$alheia"
resumo=$(printf '%s\0%s' "$TITULO_APP" "$DISPLAY" | sha256sum | cut -c1-32)
ln -s "$alheia/trava" "$XDG_RUNTIME_DIR/apuradorDifal-$(id -u)-$resumo.lock"
ln -s "$alheia" "$XDG_RUNTIME_DIR/apuradorDifal"

vigia_mapeamentos
partidas=()
for _ in $(seq 30); do
  inicia_programa "$TMP_E2E/prog/apuradorDifal"
  partidas+=("$PID_APP")
done

em_curso() {
  local pid n=0
  for pid in "${partidas[@]}"; do
    processo_terminou "$pid" || n=$((n + 1))
  done
  echo "$n"
}
so_uma_em_curso() { [ "$(em_curso)" -le 1 ]; }
espera 150 so_uma_em_curso || falha "ainda em curso: $(em_curso) partidas"
janela=$(espera_janela "$TITULO_APP" 30)

sobrevivente=
for pid in "${partidas[@]}"; do
  if processo_terminou "$pid"; then
    espera_fim_zero "$pid" 1
  else
    sobrevivente=$pid
  fi
done
[ -n "$sobrevivente" ] || falha "nenhuma partida ficou com a janela"
[ "$(quantas_visiveis "$TITULO_APP")" -eq 1 ] || falha "janelas com o título: $(quantas_visiveis "$TITULO_APP")"
[ "$(mapeamentos_vistos)" -eq 1 ] || falha "janelas mostradas: $(mapeamentos_vistos), esperava só a principal"
[ -z "$(ls -A "$alheia")" ] || falha "algo foi feito através dos links"

espera_ativa "$janela" 10 || xdotool windowactivate "$janela"
espera_ativa "$janela" 10 || falha "a janela não ficou ativa"
tecla Escape
espera_fim_zero "$sobrevivente" 10
echo OK
