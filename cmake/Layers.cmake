# The layers scripts/check-layers holds the code to, declared by name.  The
# check reads them from the build's layer-targets.json (cmake/LayerData.cmake).

# The logic libraries: no window and no Qt module but QtCore.  None of them
# links a window module (ABACOR_WINDOW_MODULES), directly or through another
# library, nor includes a header from one of those modules' folders; none
# but the owner of the application object includes it.  A library named
# *_logic must be listed here.  A test program whose libraries under test
# (its direct links of src/) are all logic is held to the same rules, except
# that a test of the application object's owner may include it.  A library
# of src/ that compiles and links with no window module must be listed.
set(ABACOR_LOGIC_LIBRARIES
  abacor_number
  abacor_database
  abacor_platform_core
  abacor_numbertext
  abacor_numbervalue
  abacor_core
  abacor_controls_logic
  abacor_datefield_logic
  abacor_loans_logic
  abacor_loans_calc_logic
  abacor_loans_profiles_logic
  abacor_shell_logic
  abacor_entry_logic
  abacor_operators_logic
  abacor_tape_logic
  abacor_bases_logic
  abacor_converter_logic
  abacor_stopwatch_logic
  abacor_update_logic
  abacor_geometry_logic
  abacor_settings_logic
  abacor_help_logic
  abacor_settingsvalue
  abacor_http_abi
  abacor_http
  abacor_http_fetcher
)

# The layers, from the bottom, each "name: its targets": every library and
# program of src/ is in one.  A target links only targets of its own layer
# and of those below, and no cycle of links is closed; a test links what it
# tests.  The logic layer is every logic library but the number type and the
# database wrapper below it.
set(_abacor_logic ${ABACOR_LOGIC_LIBRARIES})
list(REMOVE_ITEM _abacor_logic abacor_number abacor_database)
list(JOIN _abacor_logic " " _abacor_logic)
set(ABACOR_LAYERS
  "the number type and the database: abacor_number abacor_database"
  "the logic: ${_abacor_logic}"
  "the window kit: abacor_platform abacor_app abacor_controls abacor_charts"
  "the date field: abacor_datefield"
  "the side windows: abacor_settings abacor_help abacor_geometry abacor_loans abacor_loans_calc_charts
   abacor_loans_profiles"
  "the main window: abacor_mainwindow abacor_tape_widgets"
  "the program: abacor"
)
unset(_abacor_logic)

# The Qt modules that make a library a window library: by link name
# (Qt6::Widgets) and by header folder (QtWidgets/).
set(ABACOR_WINDOW_MODULES Gui Widgets PrintSupport Charts Network OpenGL OpenGLWidgets)

# The application object: its owner, then its headers (under src/).
set(ABACOR_APP_OBJECT abacor_core app/App.h app/Globals.h app/MainWindowLink.h)

# Outside libraries that one target alone links and whose headers it alone
# sees in src/ (and the logic tests that link that target directly; a
# window test may reach under a wrapper): "owner: targets and headers", a
# name with "::" being the library's imported target (its library files
# stand for it however it is linked), a name ending in "/" a whole header
# folder.
set(ABACOR_PRIVATE_LIBRARIES
  "abacor_number: PkgConfig::MPFR PkgConfig::GMP mpfr.h mpf2mpfr.h gmp.h gmpxx.h"
  "abacor_database: PkgConfig::SQLITE3 sqlite3.h sqlite3ext.h"
  "abacor_http: PkgConfig::CURL curl/"
  "abacor_platform: PkgConfig::XCB xcb/"
)

# The window modules a logic test may still link and include for its own
# fixtures, never for the logic under test: a local server standing in for
# the maker's (Qt Network).
set(ABACOR_LOGIC_TEST_MODULES Network)

# The main of the tests of logic (abacor_test(... CORE ...)): a test program
# that links it is a logic test, held to the rules of the logic libraries.
set(ABACOR_CORE_TEST_MAIN abacor_coretestsupport)
