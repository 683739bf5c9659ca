# An AArch64 program built hardened signs its return addresses: main(), which calls other
# functions and so saves its return address, starts by signing it (paciasp, encoded as the hint
# #25, which older processors run as a no-op).
#   cmake -DOBJDUMP=... -DPROGRAM=<unstripped program> -P BranchProtectionTest.cmake
execute_process(COMMAND ${OBJDUMP} --disassemble=main ${PROGRAM}
  OUTPUT_VARIABLE code COMMAND_ERROR_IS_FATAL ANY)
if(NOT code MATCHES "<main>:\n *[0-9a-f]+:\t[0-9a-f]+ \t(paciasp|hint\t#0x19|hint\t#25)")
  message(FATAL_ERROR "main does not start by signing its return address:\n${code}")
endif()
