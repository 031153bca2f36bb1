# keyprobe: shows the decoded keys; the end-to-end terminal tests run it.
add_executable(keyprobe ${CMAKE_CURRENT_LIST_DIR}/keyprobe.cpp)
target_link_libraries(keyprobe PRIVATE platform_terminal wq_warnings)
