#!/usr/bin/env bash
# A completion of kelvorn, run by its own shell, word by word: what it offers for a command line
# that ends in the word being completed. The same cases hold for every shell.
#   CompletionTest.sh bash|zsh|fish <completion script>
set -u
shell=$1
script=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
cd "$(mktemp -d)" || exit 1
trap 'rm -rf "$PWD"' EXIT
touch notes.txt notes.bin 'with blank.txt'
mkdir folder

# The offers for a command line, one a line, as the shell itself makes them.
offers() {
    case $shell in
    bash)
        (
            # shellcheck source=/dev/null
            source "$script" || exit 1
            read -r -a COMP_WORDS <<<"$1"
            [[ $1 == *' ' ]] && COMP_WORDS+=('')
            COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
            COMPREPLY=()
            _kelvorn kelvorn "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
            printf '%s\n' "${COMPREPLY[@]}"
        )
        ;;
    zsh)
        # The completion system's compadd and _files work only inside the line editor: here
        # compadd keeps what matches the word being completed, as the editor would, and _files
        # offers the folder's entries.
        zsh -f -c '
            compadd() { shift; local offer; for offer; do [[ $offer == ${words[CURRENT]}* ]] && print -r -- $offer; done }
            _files() { compadd -- *(N) }
            fpath=(${1:h} $fpath)
            autoload -Uz _kelvorn
            words=(${(z)2}); [[ $2 == *" " ]] && words+=("")
            CURRENT=${#words}
            _kelvorn' zsh "$script" "$1"
        ;;
    fish)
        fish --no-config -c 'source $argv[1]; complete -C $argv[2]' "$script" "$1" | cut -f1
        ;;
    esac
}

failures=0
check() {  # check "<words, the last one being completed>" "<expected offers, sorted>"
    local offered
    offered=$(offers "$1" | sed 's:/$::' | grep -v '^$' | LC_ALL=C sort | paste -sd'|')
    if [ "$offered" != "$2" ]; then
        echo "$shell, '$1': offered '$offered', expected '$2'"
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
