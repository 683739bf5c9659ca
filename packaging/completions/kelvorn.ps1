# PowerShell completion for kelvorn: the mode word first, then the input and the output file.
# The fourth word is the key, which is never completed; after it only -ts is offered.
# Load it in every session from your profile:  . "$HOME\kelvorn\kelvorn.ps1"

Register-ArgumentCompleter -Native -CommandName kelvorn, kelvorn.exe -ScriptBlock {
    param($wordToComplete, $commandAst, $cursorPosition)

    # The words before the one being completed, the command itself first: their number is
    # the position of the word being completed.
    $before = @($commandAst.CommandElements | Where-Object { $_.Extent.EndOffset -lt $cursorPosition })
    $position = $before.Count

    $offers = switch ($position) {
        1 { 'e', 'd', '--help', '--version' }
        { $_ -in 2, 3 } {
            if ($before[1].Extent.Text -match '^-?[ed]$') {
                Get-ChildItem -Path "$wordToComplete*" -Name -ErrorAction SilentlyContinue
            }
        }
        4 { }
        default { '-ts' }
    }
    $offers | Where-Object { $_ -like "$wordToComplete*" } | ForEach-Object {
        $text = if ($_ -match '\s') { "'$_'" } else { $_ }
        [System.Management.Automation.CompletionResult]::new($text, $_, 'ParameterValue', $_)
    }
}
