add_showsaver_fuzzer(midi_data ${CMAKE_CURRENT_LIST_DIR}/MidiDataFuzz.cpp ss_platform_core)
