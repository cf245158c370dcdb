# W2: 2,000 Sprite nodes sharing one 32 × 32 texture made in code, each moved
# by its own _process, drawn centred on its position with alpha blending and
# linear filtering. Godot draws and presents inside its visual server after
# the process pass, so draw submission and present are timed together, from
# the frame_pre_draw to the frame_post_draw signal.
extends "res://frame_loop.gd"

const Bouncer = preload("res://bouncer.gd")

var draws = []
var draw_start = 0.0
var draw_measured = false


# Transparent outside the circle of radius 16 about the centre, else
# (1, x/31, y/31, 1).
static func disc_texture():
	var img = Image.new()
	img.create(32, 32, false, Image.FORMAT_RGBA8)
	img.lock()
	for y in range(32):
		for x in range(32):
			var dx = x - 15.5
			var dy = y - 15.5
			if dx * dx + dy * dy > 256:
				img.set_pixel(x, y, Color(0, 0, 0, 0))
			else:
				img.set_pixel(x, y, Color(1, x / 31.0, y / 31.0, 1))
	img.unlock()
	var tex = ImageTexture.new()
	tex.create_from_image(img, Texture.FLAG_FILTER)
	return tex


func _ready():
	VisualServer.set_default_clear_color(Color(0, 0, 0, 1))
	VisualServer.connect("frame_pre_draw", self, "_on_pre_draw")
	VisualServer.connect("frame_post_draw", self, "_on_post_draw")
	var tex = disc_texture()
	var scene = Node2D.new()
	scene.name = "Scene"
	for i in range(2000):
		var s = Sprite.new()
		s.texture = tex
		s.centered = true
		s.set_script(Bouncer)
		scene.add_child(s.setup(i))
	add_child(scene)


func _on_pre_draw():
	draw_measured = measuring
	draw_start = Stats.now_ms()


func _on_post_draw():
	if draw_measured:
		draws.append(Stats.now_ms() - draw_start)


func finish(frames):
	var drivers = ["GLES3", "GLES2"]
	var renderer = "%s %s" % [drivers[OS.get_current_video_driver()], VisualServer.get_video_adapter_name()]
	Stats.print_json([
		["engine", "godot"], ["workload", "sprites"], ["frames", frames.size()],
		["mean_ms", Stats.mean(frames)], ["p95_ms", Stats.p95(frames)],
		["update_mean_ms", Stats.mean(updates)], ["draw_and_present_mean_ms", Stats.mean(draws)],
		["main_cpu_ms", cpu_ms], ["renderer", renderer],
		["vsync", "on" if OS.vsync_enabled else "off"], ["version", Stats.version()],
	])
