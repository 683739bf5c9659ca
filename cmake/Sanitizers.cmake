# The one switch for sanitizer builds, for every target:
#   KELVORN_SANITIZE=address;undefined   memory errors and undefined behaviour
#   KELVORN_SANITIZE=thread              data races
# The fuzz build takes address;undefined unless told otherwise. KELVORN_SANITIZED tells the
# rest of the build: such a program is linked dynamically (the runtimes need it), carries no
# hardening flags (the sanitizers check more, and fortified calls would bypass their runtimes)
# and is never run under valgrind.
set(KELVORN_SANITIZE "" CACHE STRING "Sanitizers for every target: address;undefined, or thread")
if(KELVORN_BUILD_FUZZERS AND NOT KELVORN_SANITIZE)
  set(KELVORN_SANITIZE address undefined)
endif()

set(KELVORN_SANITIZED OFF)
if(KELVORN_SANITIZE)
  if("thread" IN_LIST KELVORN_SANITIZE AND "address" IN_LIST KELVORN_SANITIZE)
    message(FATAL_ERROR "KELVORN_SANITIZE: thread and address cannot share one build")
  endif()
  list(JOIN KELVORN_SANITIZE "," sanitizers)
  add_compile_options(-fsanitize=${sanitizers} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${sanitizers})
  # A report fails the run at once instead of scrolling past.
  if(NOT "thread" IN_LIST KELVORN_SANITIZE)
    add_compile_options(-fno-sanitize-recover=all)
  endif()
  set(KELVORN_SANITIZED ON)
endif()
