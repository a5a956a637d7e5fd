# The picture path goes through Qt's image readers, so this target alone needs Qt Gui (run it
# with QT_QPA_PLATFORM=offscreen).
find_package(Qt6 REQUIRED COMPONENTS Gui)
set(picture_dir ${PROJECT_SOURCE_DIR}/src/players/picture)
add_library(fuzz_picture_files STATIC ${picture_dir}/PictureFile.cpp)
# The metafile player's folder is built for the fuzz build by metafile.cmake.
target_link_libraries(fuzz_picture_files PUBLIC ss_picture_core ss_metafile Qt6::Gui)
add_showsaver_fuzzer(pictures ${CMAKE_CURRENT_LIST_DIR}/PictureFuzz.cpp fuzz_picture_files)
