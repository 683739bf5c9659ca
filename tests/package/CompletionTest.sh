#!/usr/bin/env bash
# The bash completion of kelvorn, word by word: what it offers for a command line that ends in
# the word being completed.
#   CompletionTest.sh <completion script>
set -u
# shellcheck source=/dev/null
source "$1" || exit 1
cd "$(mktemp -d)" || exit 1
trap 'rm -rf "$PWD"' EXIT
touch notes.txt notes.bin 'with blank.txt'
mkdir folder

failures=0
check() {  # check "<words, the last one being completed>" "<expected offers, sorted>"
    read -r -a COMP_WORDS <<<"$1"
    [[ $1 == *' ' ]] && COMP_WORDS+=('')
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _kelvorn kelvorn "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local offered
    offered=$(printf '%s\n' "${COMPREPLY[@]}" | sort | paste -sd'|')
    if [ "$offered" != "$2" ]; then
        echo "'$1': offered '$offered', expected '$2'"
        failures=$((failures + 1))
    fi
}

check 'kelvorn ' '--help|--version|d|e'
check 'kelvorn -' '--help|--version'
check 'kelvorn e no' 'notes.bin|notes.txt'
check 'kelvorn -D notes.txt w' 'with blank.txt'
check 'kelvorn e notes.txt f' 'folder'
check 'kelvorn x no' ''
check 'kelvorn e notes.txt notes.bin ' ''
check 'kelvorn e notes.txt notes.bin key ' '-ts'
exit $((failures > 0))
