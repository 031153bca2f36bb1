# Warnings for every target of the project; errors under WQ_WERROR (CI).
add_library(wq_warnings INTERFACE)
target_compile_options(wq_warnings INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
if(WQ_WERROR)
  target_compile_options(wq_warnings INTERFACE -Werror)
endif()
