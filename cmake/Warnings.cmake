# Warning set shared by every target of the tree.
function(corvel_set_warnings target)
    target_compile_options(${target} PRIVATE -Wall -Wextra)
endfunction()
