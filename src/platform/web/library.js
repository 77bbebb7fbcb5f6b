// JavaScript functions the browser build of SDL calls from its own scripts:
// a symbol the linker keeps brings them into the page's script with it.
mergeInto(LibraryManager.library, {
  hollowmere_sdl_script_needs__deps: ['$autoResumeAudioContext', '$dynCall'],
  hollowmere_sdl_script_needs: function () {},
});
