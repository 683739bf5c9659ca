# fish completion for kelvorn: the mode word first, then the input and the output file.
# The fourth word is the key, which is never completed; after it only -ts is offered.

# True when the word being completed is the Nth after the command.
function __kelvorn_at
    test (count (commandline -opc)) -eq $argv[1]
end

# True when the word being completed names a file: the second or third after a mode word.
function __kelvorn_at_file
    set -l words (commandline -opc)
    contains -- (count $words) 2 3
    and string match -qr '^-?[eEdD]$' -- $words[2]
end

function __kelvorn_after_key
    test (count (commandline -opc)) -ge 5
end

complete -c kelvorn -f
complete -c kelvorn -n '__kelvorn_at 1' -a 'e d' -d mode
complete -c kelvorn -n '__kelvorn_at 1' -a '--help --version'
complete -c kelvorn -n __kelvorn_at_file -F
complete -c kelvorn -n __kelvorn_after_key -a -ts -d 'keep the output\'s own time'
