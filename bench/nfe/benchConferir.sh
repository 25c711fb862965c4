#!/usr/bin/env bash
# conferirDifal over a generated corpus of NF-e files, warm file cache, beside two floors over the very same files:
# reading the bytes (cat to /dev/null) and a parser that only parses (xmllint --noout); at -j1 and -j2 (the floors run
# as many processes at once). Then its peak memory for 1 000 notes against 100 000 (nothing is kept per note beyond
# its sums, so the ratio stays near 1). Prints medians and ratios; a benchmark, not a test: it judges nothing.
#
#   benchConferir.sh --geraNFe CAMINHO --conferirDifal CAMINHO [--notas 20000] [--itens 1-50]
#                    [--notas-memoria 100000] [--repeticoes 3] [--pasta PASTA] [--manter]
# The build tree has a wrapper that names both programs: <build>/bench/nfe/benchConferir [opções].
# The corpora go to a new temporary folder (--pasta: inside that folder instead) and are removed at the end
# (--manter keeps them).
set -euo pipefail
export LC_ALL=C

geraNFe=""
conferirDifal=""
notas=20000
itens=1-50
notasMemoria=100000
repeticoes=3
pastaBase="${TMPDIR:-/tmp}"
manter=0
while [ $# -gt 0 ]; do
  case "$1" in
    --geraNFe) geraNFe="$2"; shift 2 ;;
    --conferirDifal) conferirDifal="$2"; shift 2 ;;
    --notas) notas="$2"; shift 2 ;;
    --itens) itens="$2"; shift 2 ;;
    --notas-memoria) notasMemoria="$2"; shift 2 ;;
    --repeticoes) repeticoes="$2"; shift 2 ;;
    --pasta) pastaBase="$2"; shift 2 ;;
    --manter) manter=1; shift ;;
    *) echo "benchConferir: opção desconhecida: $1" >&2; exit 2 ;;
  esac
done
for programa in "$geraNFe" "$conferirDifal" xmllint /usr/bin/time; do
  if ! command -v "$programa" >/dev/null 2>&1; then
    echo "benchConferir: falta ${programa:-um programa} (--geraNFe, --conferirDifal; pacotes libxml2-utils e time)" >&2
    exit 2
  fi
done

trabalho=$(mktemp -d "$pastaBase/benchConferir.XXXXXX")
limpa() {
  if [ "$manter" -eq 1 ]; then echo "corpora mantidos em $trabalho"; else rm -rf "$trabalho"; fi
}
trap limpa EXIT

agora() { echo "${EPOCHREALTIME/,/.}"; }
calcula() { awk "BEGIN {print $1}"; }
mediana() { sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }

# geraCorpus PASTA N SEMENTE: the corpus and the list of its files (NUL-separated, sorted).
geraCorpus() {
  local inicio
  inicio=$(agora)
  "$geraNFe" corpus "$1" "$2" --semente "$3" --itens "$itens" --por-pasta 1000 >/dev/null
  find "$1" -type f -name '*.xml' -print0 | sort -z >"$1.lista"
  printf '  %s: %d notas, %d arquivos, %d MB, gerado em %.1f s\n' "$(basename "$1")" "$2" \
    "$(tr -cd '\0' <"$1.lista" | wc -c)" "$(($(du -sk "$1" | cut -f1) / 1024))" "$(calcula "$(agora) - $inicio")"
}

# One run of the command given: "wall-clock seconds CPU seconds" (user + system, children included). On a shared
# machine the processor time is the steadier figure; both are printed.
cronometra() {
  /usr/bin/time -f "%e %U %S" -o "$trabalho/tempo" "$@" >/dev/null 2>&1 || true # conferirDifal exits 1 on findings
  tail -1 "$trabalho/tempo" | awk '{print $1, $2 + $3}'
}

corpo="$trabalho/corpus$notas"
echo "Gerando os corpora em $trabalho (itens $itens):"
geraCorpus "$corpo" "$notas" 1
megabytes=$(($(du -sk "$corpo" | cut -f1) / 1024))

echo "Aquecendo o cache de arquivos..."
xargs -0 -a "$corpo.lista" -P 2 -n 2000 cat >/dev/null
xargs -0 -a "$corpo.lista" -P 2 -n 2000 cat >/dev/null
"$conferirDifal" -j 2 "$corpo" >"$trabalho/resumo.txt" 2>&1 || true
echo "Resumo do conferirDifal sobre o corpus:"
sed -n '/^Resumo da conferência/,/^Apuração/p' "$trabalho/resumo.txt" | sed 's/^/  | /'

declare -A tempos
for ((r = 1; r <= repeticoes; r++)); do
  for j in 1 2; do
    # The floors over exactly the files the checker reads, j processes at once; the three interleaved, so that the
    # load of a shared machine falls on all of them alike.
    arquivos=(xargs -0 -a "$corpo.lista" -P "$j" -n 2000)
    tempos[cat$j]+="$(cronometra "${arquivos[@]}" cat),"
    tempos[xmllint$j]+="$(cronometra "${arquivos[@]}" xmllint --noout),"
    tempos[conferir$j]+="$(cronometra "$conferirDifal" -j "$j" "$corpo"),"
  done
done

# medianaDe NOME J COLUNA: the median of one figure (1 wall clock, 2 CPU) of the runs of one command.
medianaDe() { echo "${tempos[$1$2]}" | tr ',' '\n' | grep . | cut -d' ' -f"$3" | mediana; }

echo
printf 'Tempo (mediana de %d execuções), %d notas, %d MB, cache quente; entre parênteses, o tempo de CPU:\n' \
  "$repeticoes" "$notas" "$megabytes"
for j in 1 2; do
  declare -A t c
  for nome in cat xmllint conferir; do
    t[$nome]=$(medianaDe "$nome" "$j" 1)
    c[$nome]=$(medianaDe "$nome" "$j" 2)
  done
  printf '  -j%d  cat: %.2f s (%.2f)   xmllint --noout: %.2f s (%.2f)   conferirDifal: %.2f s (%.2f), %.0f notas/s\n' \
    "$j" "${t[cat]}" "${c[cat]}" "${t[xmllint]}" "${c[xmllint]}" "${t[conferir]}" "${c[conferir]}" \
    "$(calcula "$notas / ${t[conferir]}")"
  printf '       conferirDifal/xmllint: %.2fx (CPU %.2fx; meta <= 1,0)   conferirDifal/cat: %.2fx (CPU %.2fx; meta <= 2,0)\n' \
    "$(calcula "${t[conferir]} / ${t[xmllint]}")" "$(calcula "${c[conferir]} / ${c[xmllint]}")" \
    "$(calcula "${t[conferir]} / ${t[cat]}")" "$(calcula "${c[conferir]} / ${c[cat]}")"
  unset t c
done
rm -rf "$corpo" "$corpo.lista"

# Peak resident memory of the whole process at -j2, for a small corpus and a large one of the same kind (the small
# one is the large one's first notes: the same seed).
picoKiB() {
  { /usr/bin/time -v "$conferirDifal" -j 2 "$1" 2>&1 >/dev/null || true; } |
    awk -F': ' '/Maximum resident set size/ {print $2}'
}
pequeno="$trabalho/corpus1000"
grande="$trabalho/corpus$notasMemoria"
echo
echo "Memória:"
geraCorpus "$pequeno" 1000 2
geraCorpus "$grande" "$notasMemoria" 2
xargs -0 -a "$grande.lista" -P 2 -n 2000 cat >/dev/null
declare -a picosPequeno picosGrande
for ((r = 1; r <= repeticoes; r++)); do
  picosPequeno+=("$(picoKiB "$pequeno")")
  picosGrande+=("$(picoKiB "$grande")")
done
mp=$(printf '%s\n' "${picosPequeno[@]}" | mediana)
mg=$(printf '%s\n' "${picosGrande[@]}" | mediana)
printf '  pico de memória (-j2, mediana): 1000 notas: %.1f MB   %d notas: %.1f MB   razão: %.2fx (meta <= 1,2)\n' \
  "$(calcula "$mp / 1024")" "$notasMemoria" "$(calcula "$mg / 1024")" "$(calcula "$mg / $mp")"
