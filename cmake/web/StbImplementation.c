/* The browser build has no shared stb library to hold the implementation: this file is it. */
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
