# Makes each test's home anew, empty: cmake -DROOT=FOLDER -DNAMES=a;b;c -P testhomes.cmake
file(REMOVE_RECURSE ${ROOT})
foreach(name IN LISTS NAMES)
    file(MAKE_DIRECTORY ${ROOT}/${name}/.config ${ROOT}/${name}/.local/share ${ROOT}/${name}/.cache)
endforeach()
