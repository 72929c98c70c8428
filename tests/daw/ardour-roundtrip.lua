-- Drives Ardour headless through its Lua session tool: a track holding the plug-in on the dummy
-- backend's sine input, parameters set through Ardour, the gain read from the track's meter, and
-- the session saved, closed and opened again with the plug-in's state intact. The same steps run
-- for each format the plug-in is built in (PONDREL_DAW_FORMAT: "vst3" or "lv2"). Prints
-- "PONDREL-DAW-PASS" as its last line when everything held (the tool's exit status does not
-- reflect script errors).

local folder = os.getenv ("PONDREL_DAW_SESSION_DIR")
local format = os.getenv ("PONDREL_DAW_FORMAT") or "vst3"
local name = "pondrel-roundtrip"
local failures = 0

-- How Ardour finds the plug-in in each format: a VST3 by its name, an LV2 by its URI. Ardour 7
-- keeps no value of its own for an LV2's parameters (patch properties, not control ports): its
-- controls read 0 until Ardour sets them, are not saved with the session and do not take in the
-- values the plug-in reports. For an LV2 the test reads what Ardour takes from the bundle's
-- description (labels, ranges, defaults) and judges the restored session by its sound.
local formats = {
  vst3 = { id = "Pondrel TX5148", type = ARDOUR.PluginType.VST3, controlsHoldValues = true },
  lv2 = { id = "https://movara.example/plugins/PondrelTX5148", type = ARDOUR.PluginType.LV2, controlsHoldValues = false },
}
local wanted = formats[format]
assert (wanted, "unknown format " .. format)

-- The plug-in's parameters in order and the values a new instance starts with, normalised to 0..1.
local labels = { "onBypass", "equalizerType", "freqLevel1", "freqLevel2", "freqLevel3",
                 "freqLevel4", "freqLevel5", "freqLevel6", "freqLevel7", "level" }
local defaults = { onBypass = 1.0, equalizerType = 0.0, level = 0.5 }
for band = 1, 7 do defaults["freqLevel" .. band] = 0.5 end

-- What the test sets through Ardour, normalised: the top of the level (+15 dB) and the "Wide"
-- voicing with its top band in the middle, which leaves a 1 kHz sine alone.
local settings = { level = 1.0, equalizerType = 1.0, freqLevel7 = 0.5 }

local function check (condition, what)
  if condition then
    print ("ok:   " .. what)
  else
    print ("FAIL: " .. what)
    failures = failures + 1
  end
end

-- Ardour's own controls of the plug-in, by the labels it shows. A VST3's parameters are plug-in
-- parameters there; an LV2's are properties in the plug-in's own units (the voicing runs 0..2).
local function controlsOf (plugin)
  local controls = {}
  local automatable = plugin:to_automatable ()
  for parameter in automatable:all_automatable_params ():iter () do
    local control = automatable:automation_control (parameter, false)
    if not control:isnil () then controls[control:desc ().label] = control end
  end
  return controls
end

local function normalised (control)
  return (control:get_value () - control:lower ()) / (control:upper () - control:lower ())
end

local function setNormalised (control, value)
  control:set_value (control:lower () + value * (control:upper () - control:lower ()), PBD.GroupControlDisposition.NoGroup)
end

-- Every parameter is there with the default that Ardour resets it to.
local function checkDefaults (controls)
  for _, label in ipairs (labels) do
    local control = controls[label]
    local default = nil
    if control ~= nil then
      local desc = control:desc ()
      default = (desc.normal - desc.lower) / (desc.upper - desc.lower)
    end
    check (default ~= nil and math.abs (default - defaults[label]) < 1e-4,
           string.format ("Ardour shows \"%s\" with the default %s (expected %.5f)", label,
                          default ~= nil and string.format ("%.5f", default) or "nothing", defaults[label]))
  end
end

-- Every parameter reads what is expected, as Ardour shows it.
local function checkValues (controls, expected, when)
  if not wanted.controlsHoldValues then return end
  for _, label in ipairs (labels) do
    local control = controls[label]
    local actual = control ~= nil and normalised (control) or nil
    check (actual ~= nil and math.abs (actual - expected[label]) < 1e-4,
           string.format ("%s: \"%s\" reads %s (expected %.5f)", when, label,
                          actual ~= nil and string.format ("%.5f", actual) or "nothing", expected[label]))
  end
end

-- The loudest reading of the track's meter over about a second, in dBFS.
local function meterPeak (track)
  ARDOUR.LuaAPI.usleep (400000) -- ramps (about 45 ms) and the meter's fall settle
  local loudest = -200
  for _ = 1, 10 do
    ARDOUR.LuaAPI.usleep (100000)
    local value = track:peak_meter ():meter_level (0, ARDOUR.MeterType.MeterPeak)
    if value > loudest then loudest = value end
  end
  return loudest
end

local function findTrack (session)
  for route in session:get_routes ():iter () do
    if route:name () == "EQ" then return route:to_track () end
  end
  return nil
end

local function useSineInput ()
  local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
  backend:set_device_name ("Sine Wave")
end

-- 1. A new session: the plug-in on a track, parameters set through Ardour, gain measured.
useSineInput ()
local session = create_session (folder, name, 48000)
assert (session, "could not create a session")
local track = session:new_audio_track (1, 2, nil, 1, "EQ", ARDOUR.PresentationInfo.max_order,
                                       ARDOUR.TrackMode.Normal, true, false):front ()
local plugin = ARDOUR.LuaAPI.new_plugin (session, wanted.id, wanted.type, "")
check (not plugin:isnil (), "the " .. format .. " plug-in was found after the scan")
if plugin:isnil () then
  close_session ()
  print ("PONDREL-DAW-FAIL")
  return
end
check (track:add_processor_by_index (plugin, 0, nil, true) == 0, "the plug-in was added to the track")
track:monitoring_control ():set_value (ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)

local unity = meterPeak (track)
print (string.format ("meter at \"level\" 0.5: %.2f dBFS", unity))
check (unity > -60, "the sine reaches the meter")

-- By now the new instance has played for a second, as long as a host's first redraw may take.
local controls = controlsOf (plugin)
checkDefaults (controls)
checkValues (controls, defaults, "new instance")

for label, value in pairs (settings) do
  if controls[label] ~= nil then setNormalised (controls[label], value) end
end
local boosted = meterPeak (track)
print (string.format ("meter at \"level\" 1.0: %.2f dBFS, gain %.2f dB", boosted, boosted - unity))
check (math.abs (boosted - unity - 15.0) < 0.3, "\"level\" at 1.0 gives +15 dB")

session:save_state ("", false, false, false, false, false)
close_session ()

-- 2. The same session opened again: the plug-in's values and its gain are back.
useSineInput ()
session = load_session (folder, name)
assert (session, "could not open the saved session")
track = findTrack (session)
check (track ~= nil, "the track is back")
plugin = track:nth_plugin (0)
check (not plugin:isnil (), "the plug-in is back on the track")
if plugin:isnil () then
  close_session ()
  print ("PONDREL-DAW-FAIL")
  return
end

track:monitoring_control ():set_value (ARDOUR.MonitorChoice.MonitorInput, PBD.GroupControlDisposition.NoGroup)
local reopened = meterPeak (track)
print (string.format ("meter after reopening: %.2f dBFS, gain %.2f dB", reopened, reopened - unity))
check (math.abs (reopened - unity - 15.0) < 0.3, "the gain is +15 dB after reopening")

local restored = {}
for _, label in ipairs (labels) do restored[label] = settings[label] or defaults[label] end
checkValues (controlsOf (plugin), restored, "reopened")
close_session ()

if failures == 0 then print ("PONDREL-DAW-PASS") else print ("PONDREL-DAW-FAIL " .. failures) end
