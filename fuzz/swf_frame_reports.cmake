add_showsaver_fuzzer(swf_frame_reports ${CMAKE_CURRENT_LIST_DIR}/SwfFrameReportsFuzz.cpp ss_swf)
