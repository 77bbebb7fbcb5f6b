// The game page's side of the browser: sound that starts with the first
// click or key (browsers keep audio silent until then), keyboard focus on the
// picture, full screen, and the HTML field names and comments are typed into.
(function () {
  var canvas = Module.canvas;
  var stage = document.getElementById('stage');

  // The audio device opens with the game's first sound, before or after the
  // first gesture; each gesture wakes it until it runs.
  function wakeAudio() {
    var sdl = Module.SDL2;
    var context = sdl && sdl.audioContext;
    if (context && context.state === 'suspended') context.resume();
    if (context && context.state === 'running') {
      ['pointerdown', 'keydown', 'touchend'].forEach(function (type) {
        document.removeEventListener(type, wakeAudio, true);
      });
    }
  }
  ['pointerdown', 'keydown', 'touchend'].forEach(function (type) {
    document.addEventListener(type, wakeAudio, true);
  });

  // The game reads the keyboard from the picture (not the whole page, so the
  // text field and the page's buttons keep their keys).
  canvas.addEventListener('pointerdown', function () { canvas.focus(); });
  window.addEventListener('load', function () { canvas.focus(); });

  var fullscreen = document.getElementById('fullscreen');
  if (fullscreen) {
    fullscreen.addEventListener('click', function () {
      if (document.fullscreenElement) document.exitFullscreen();
      else if (stage.requestFullscreen) stage.requestFullscreen().then(function () { canvas.focus(); });
    });
  }

  // The modal text entry: the game opens the field at its text position (in
  // its 800x600 picture), reads what it holds every frame and closes it.
  var field = null;
  var entry = { state: 0, composing: '' };
  function place(x, y, height) {
    var r = canvas.getBoundingClientRect();
    var s = stage.getBoundingClientRect();
    var scale = r.width / 800;
    field.style.left = (r.left - s.left + x * scale) + 'px';
    field.style.top = (r.top - s.top + y * scale) + 'px';
    field.style.width = Math.max(40, (800 - x) * scale) + 'px';
    field.style.height = Math.max(10, height * scale) + 'px';
    field.style.fontSize = Math.max(8, height * scale) + 'px';
  }
  Module.webEntry = {
    open: function (x, y, height) {
      if (!field) {
        field = document.createElement('input');
        field.id = 'entry';
        field.type = 'text';
        field.autocomplete = 'off';
        field.spellcheck = false;
        field.addEventListener('keydown', function (e) {
          if (e.isComposing || e.keyCode === 229) return;
          if (e.key === 'Enter') { entry.state = 1; e.preventDefault(); }
          else if (e.key === 'Escape') { entry.state = 2; e.preventDefault(); }
        });
        field.addEventListener('compositionupdate', function (e) { entry.composing = e.data || ''; });
        field.addEventListener('compositionend', function () { entry.composing = ''; });
        field.addEventListener('blur', function () {
          if (field.dataset.open === '1') setTimeout(function () { field.focus(); }, 0);
        });
        stage.appendChild(field);
      }
      entry.state = 0;
      entry.composing = '';
      field.value = '';
      field.dataset.open = '1';
      field.style.display = 'block';
      place(x, y, height);
      field.focus();
    },
    // 0 while typing, 1 confirmed with Enter, 2 Escape.
    state: function () { return entry.state; },
    text: function () { return field ? field.value : ''; },
    composing: function () { return entry.composing; },
    setText: function (text) { if (field && field.value !== text) field.value = text; },
    close: function () {
      if (!field) return;
      field.dataset.open = '0';
      field.style.display = 'none';
      field.blur();
      canvas.focus();
    },
  };
})();
