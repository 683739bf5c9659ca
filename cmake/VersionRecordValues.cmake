# The version of kelvorn and the version record of its program file: the one place where they
# live. CMake's project version, the packages, the manual pages and the record all derive from
# the four numbers below; cmake/VersionRecord.cmake turns the record into the ELF section
# ".kelvorn_version" on Linux and into the VERSIONINFO resource script kelvorn.rc for Windows.
# The program looks the values up in its own file at run time; no code holds them.
set(KELVORN_VERSION_MAJOR 1)
set(KELVORN_VERSION_MINOR 2)
set(KELVORN_VERSION_PATCH 0)
set(KELVORN_VERSION_BUILD 319)

# The release that users see, that --version prints and that names the packages: the major
# number, then minor and patch as one decimal fraction ("1.20"). The four-number form is the
# file version that Windows shows, and CMake's project version.
set(KELVORN_RELEASE ${KELVORN_VERSION_MAJOR}.${KELVORN_VERSION_MINOR}${KELVORN_VERSION_PATCH})
set(KELVORN_FILE_VERSION
  ${KELVORN_VERSION_MAJOR}.${KELVORN_VERSION_MINOR}.${KELVORN_VERSION_PATCH}.${KELVORN_VERSION_BUILD})

# The fixed part: file and product version as four 16-bit numbers, no flags, an application
# (file type 1) for 32-bit Windows (operating system 4).
set(KELVORN_RECORD_FLAGS_MASK 0x3F)
set(KELVORN_RECORD_FLAGS 0x0)
set(KELVORN_RECORD_OS 0x4)
set(KELVORN_RECORD_FILE_TYPE 0x1)
set(KELVORN_RECORD_FILE_SUBTYPE 0x0)

# One string table, for Japanese (0x0411) in code page 932 (0x03A4); its name is the two
# numbers in hexadecimal, and the translation list holds that one pair.
set(KELVORN_RECORD_TABLE 041103A4)
set(KELVORN_RECORD_LANGUAGE 0x0411)
set(KELVORN_RECORD_CODE_PAGE 0x03A4)

# The string table, its keys in the record's order, each value in KELVORN_RECORD_<key>.
# Values are printable ASCII. The banner shows ProductName, ProductVersion, LegalCopyright and
# Comments; the packages take their maker, summary and web address from here too.
set(KELVORN_RECORD_KEYS CompanyName FileDescription FileVersion InternalName LegalCopyright
  LegalTrademarks OriginalFilename ProductName ProductVersion Comments)
set(KELVORN_RECORD_CompanyName "Kelvorn Project")
set(KELVORN_RECORD_FileDescription "Blowfish file encryption tool")
set(KELVORN_RECORD_FileVersion ${KELVORN_FILE_VERSION})
set(KELVORN_RECORD_InternalName kelvorn)
set(KELVORN_RECORD_LegalCopyright "Copyright (C) 2025-2026 Kelvorn Project")
set(KELVORN_RECORD_LegalTrademarks "")
set(KELVORN_RECORD_OriginalFilename kelvorn.exe)
set(KELVORN_RECORD_ProductName Kelvorn)
set(KELVORN_RECORD_ProductVersion ${KELVORN_RELEASE})
set(KELVORN_RECORD_Comments https://kelvorn.example/)
