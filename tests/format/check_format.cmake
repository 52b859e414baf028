# Checks that the tracked C++ files are formatted as .clang-format says:
#   cmake -DROOT=<repo> -P check_format.cmake
# Skips (exit code 77) when clang-format or the git checkout is missing; ./kova installs
# clang-format.
cmake_minimum_required(VERSION 3.24)

if(NOT ROOT)
  message(FATAL_ERROR "pass -DROOT=<repo>")
endif()

# The version the repository is formatted with first: others format a few constructs apart.
find_program(CLANG_FORMAT NAMES clang-format-14 clang-format)
if(NOT CLANG_FORMAT)
  message("SKIP: clang-format is not installed (./kova installs it)")
  cmake_language(EXIT 77)
endif()
find_program(GIT NAMES git)
if(NOT GIT OR NOT EXISTS ${ROOT}/.git)
  message("SKIP: ${ROOT} is not a git checkout, so its tracked files are unknown")
  cmake_language(EXIT 77)
endif()

execute_process(COMMAND ${GIT} ls-files -- *.cpp *.h
  WORKING_DIRECTORY ${ROOT} OUTPUT_VARIABLE files RESULT_VARIABLE failed
  OUTPUT_STRIP_TRAILING_WHITESPACE)
if(failed)
  message(FATAL_ERROR "git ls-files failed in ${ROOT}")
endif()
string(REPLACE "\n" ";" files "${files}")
# A file listed but deleted in the working tree is not checked.
set(existing "")
foreach(file ${files})
  if(EXISTS ${ROOT}/${file})
    list(APPEND existing ${file})
  endif()
endforeach()

execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror --style=file ${existing}
  WORKING_DIRECTORY ${ROOT} RESULT_VARIABLE drifted)
if(drifted)
  message(FATAL_ERROR "formatting differs from .clang-format (above); run "
    "${CLANG_FORMAT} -i on those files")
endif()
list(LENGTH existing count)
message(STATUS "${count} files formatted as .clang-format says (${CLANG_FORMAT})")
