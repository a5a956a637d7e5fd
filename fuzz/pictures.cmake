# The picture path goes through Qt's image readers, so this target alone needs Qt Gui (run it
# with QT_QPA_PLATFORM=offscreen). The metafile player's folder is built for the fuzz build by
# metafile.cmake.
include(${PROJECT_SOURCE_DIR}/src/players/picture/PictureDecoders.cmake)
add_showsaver_fuzzer(pictures ${CMAKE_CURRENT_LIST_DIR}/PictureFuzz.cpp ss_picture_files)
