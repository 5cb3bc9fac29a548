# sumcross_layer(<target> FOLDERS <dir>... [EXCLUDE <file>...] [SEES <layer>...]
#                [INTERNALS_OF <layer>...] [LINKS <lib>...])
#
# A static library built from the *.cpp files directly in each FOLDER (relative to src/) and in
# its internal/ subfolder. Its include view holds the public headers (*.h directly in a folder)
# of its own folders and of every layer it SEES, transitively; its own internal/ headers; and
# the internal/ headers of the INTERNALS_OF layers and of what they see (for the one wiring
# layer). It links the
# layers it sees and LINKS publicly.

set(SUMCROSS_LAYER_ROOT ${CMAKE_BINARY_DIR}/layers)

function(_sumcross_link_headers view folder pattern)
    file(GLOB headers CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/${pattern})
    foreach(header IN LISTS headers)
        file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR}/src ${header})
        get_filename_component(dir ${view}/${rel} DIRECTORY)
        file(MAKE_DIRECTORY ${dir})
        file(CREATE_LINK ${header} ${view}/${rel} SYMBOLIC)
    endforeach()
endfunction()

function(sumcross_layer name)
    cmake_parse_arguments(PARSE_ARGV 1 L "" "" "FOLDERS;EXCLUDE;SEES;INTERNALS_OF;LINKS")

    set(sources "")
    foreach(folder IN LISTS L_FOLDERS)
        file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${folder}/*.cpp
             ${PROJECT_SOURCE_DIR}/src/${folder}/internal/*.cpp)
        list(APPEND sources ${found})
    endforeach()
    foreach(excluded IN LISTS L_EXCLUDE)
        list(REMOVE_ITEM sources ${PROJECT_SOURCE_DIR}/src/${excluded})
    endforeach()

    # Folders whose public headers this layer and the layers above it may include.
    set(visible ${L_FOLDERS})
    foreach(seen IN LISTS L_SEES)
        get_property(seen_folders GLOBAL PROPERTY SUMCROSS_VISIBLE_${seen})
        list(APPEND visible ${seen_folders})
    endforeach()
    list(REMOVE_DUPLICATES visible)
    set_property(GLOBAL PROPERTY SUMCROSS_VISIBLE_${name} ${visible})

    set(view ${SUMCROSS_LAYER_ROOT}/${name})
    file(REMOVE_RECURSE ${view})
    file(MAKE_DIRECTORY ${view})
    foreach(folder IN LISTS visible)
        _sumcross_link_headers(${view} ${folder} "*.h")
    endforeach()
    set(internal_folders ${L_FOLDERS})
    foreach(layer IN LISTS L_INTERNALS_OF)
        get_property(layer_folders GLOBAL PROPERTY SUMCROSS_VISIBLE_${layer})
        list(APPEND internal_folders ${layer_folders})
    endforeach()
    foreach(folder IN LISTS internal_folders)
        _sumcross_link_headers(${view} ${folder}/internal "*.h")
    endforeach()

    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PRIVATE ${view})
    target_link_libraries(${name} PUBLIC ${L_SEES} ${L_LINKS})
endfunction()
