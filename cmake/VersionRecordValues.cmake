# The version record of the kelvorn program file: the one place where its values live.
# cmake/VersionRecord.cmake turns them into the ELF section ".kelvorn_version" on Linux and
# into the VERSIONINFO resource script kelvorn.rc for Windows, so both carry the same record.
# The program looks these values up in its own file at run time; no code holds them.

# The fixed part: file and product version as four 16-bit numbers, no flags, an application
# (file type 1) for 32-bit Windows (operating system 4).
set(KELVORN_RECORD_FILE_VERSION 1.2.0.319)
set(KELVORN_RECORD_PRODUCT_VERSION 1.2.0.319)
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

# The string table, in the record's order, as Key=Value. Values are printable ASCII without
# semicolons (a semicolon would split the CMake list). The banner shows ProductName,
# ProductVersion, LegalCopyright and Comments.
set(KELVORN_RECORD_STRINGS
  "CompanyName=Kelvorn Project"
  "FileDescription=Blowfish file encryption tool"
  "FileVersion=1.2.0.319"
  "InternalName=kelvorn"
  "LegalCopyright=Copyright (C) 2025-2026 Kelvorn Project"
  "LegalTrademarks="
  "OriginalFilename=kelvorn.exe"
  "ProductName=Kelvorn"
  "ProductVersion=1.20"
  "Comments=https://kelvorn.example/"
)
