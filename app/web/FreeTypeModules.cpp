// FreeType's start-up with only the modules the game's fonts need (OpenType with CFF outlines,
// drawn anti-aliased), in place of its own ftinit.c, which adds every driver it was built with:
// TrueType's bytecode interpreter, Type 1, CID, PFR, Type 42, Windows, PCF and BDF fonts, the
// monochrome, SDF and SVG renderers. Defining all of ftinit.c's functions here keeps its object
// out of the link, and with it every driver only it refers to: about a fifth of the module.
// The CFF driver hints with its own engine, so the auto-hinter (with its sample strings of every
// script) stays out too: the game's fonts are drawn the same to the pixel without it. The CFF
// driver needs the PostScript names and hinter modules to open and hint them.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H

#include <cstdlib>

// A driver's and a renderer's class begin with their module class; only that part is named here
// (their whole types are FreeType's internal ones).
extern "C" {
extern const FT_Module_Class cff_driver_class;
extern const FT_Module_Class psaux_module_class;
extern const FT_Module_Class psnames_module_class;
extern const FT_Module_Class pshinter_module_class;
extern const FT_Module_Class sfnt_module_class;
extern const FT_Module_Class ft_smooth_renderer_class;
}

namespace {
void* allocate(FT_Memory, long size) { return std::malloc(static_cast<size_t>(size)); }
void release(FT_Memory, void* block) { std::free(block); }
void* reallocate(FT_Memory, long, long size, void* block) { return std::realloc(block, static_cast<size_t>(size)); }

FT_MemoryRec_ memory{nullptr, allocate, release, reallocate};
} // namespace

extern "C" {

void FT_Add_Default_Modules(FT_Library library) {
    // In FreeType's own order: renderers last.
    const FT_Module_Class* modules[] = {
        &cff_driver_class,      &psaux_module_class, &psnames_module_class,
        &pshinter_module_class, &sfnt_module_class,  &ft_smooth_renderer_class,
    };
    for (const FT_Module_Class* module : modules) FT_Add_Module(library, module);
}

// FreeType reads FREETYPE_PROPERTIES from the environment here; a page has none.
void FT_Set_Default_Properties(FT_Library) {}

FT_Error FT_Init_FreeType(FT_Library* library) {
    const FT_Error error = FT_New_Library(&memory, library);
    if (!error) FT_Add_Default_Modules(*library);
    return error;
}

FT_Error FT_Done_FreeType(FT_Library library) {
    return library ? FT_Done_Library(library) : FT_Err_Invalid_Library_Handle;
}

} // extern "C"
