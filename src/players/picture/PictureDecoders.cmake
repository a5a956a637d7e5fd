# ss_picture_files: the picture loader with every format's decoder. The fuzz build, otherwise
# free of Qt, includes this file as well.
find_package(Qt6 REQUIRED COMPONENTS Gui)
find_package(PkgConfig REQUIRED)
pkg_check_modules(PICTURE_CODECS REQUIRED IMPORTED_TARGET libheif libjxl libjxl_threads libwebp
                                                          libwebpdemux)
file(GLOB picture_decoders CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*Decoder.cpp)
add_library(ss_picture_files STATIC ${CMAKE_CURRENT_LIST_DIR}/PictureFile.cpp
                                    ${CMAKE_CURRENT_LIST_DIR}/QtImageReader.cpp ${picture_decoders})
target_link_libraries(ss_picture_files PUBLIC ss_picture_core ss_metafile Qt6::Gui
                                       PRIVATE PkgConfig::PICTURE_CODECS)
showsaver_warnings(ss_picture_files)
