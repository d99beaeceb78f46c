// libsndfile 1.2.0 does not free the Vorbis header state when it refuses an OGG file with damaged headers
// (about 6 KB per refused file; the resource cache refuses a path once). The clip tests open such files on
// purpose, so the leak checker is told about this one library allocation.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:vorbis_info_init\n";
}
#endif
