-- Tables, their rules, row-level security and grants. A table without a policy for a command refuses it.

-- The public face of a user; one row per account, made with the account.
CREATE TABLE public.profiles (
    id uuid PRIMARY KEY REFERENCES auth.users (id) ON DELETE CASCADE,
    display_name text CHECK (display_name IS NULL OR char_length(display_name) <= 100),
    avatar_url text CHECK (avatar_url IS NULL OR (char_length(avatar_url) <= 2048 AND avatar_url ~ '^https?://')),
    country_code text CHECK (country_code IS NULL OR country_code ~ '^[A-Za-z0-9]{2,3}$'),
    created_at timestamptz NOT NULL DEFAULT now(),
    updated_at timestamptz
);
ALTER TABLE public.profiles ENABLE ROW LEVEL SECURITY;
CREATE POLICY profiles_read ON public.profiles FOR SELECT TO anon, authenticated USING (true);
CREATE POLICY profiles_update_own ON public.profiles FOR UPDATE TO authenticated
    USING (id = auth.uid()) WITH CHECK (id = auth.uid());
GRANT SELECT ON public.profiles TO anon, authenticated;
GRANT UPDATE (display_name, country_code, avatar_url, updated_at) ON public.profiles TO authenticated;

CREATE FUNCTION private.create_profile() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    INSERT INTO public.profiles (id) VALUES (NEW.id) ON CONFLICT (id) DO NOTHING;
    RETURN NEW;
END
$$;
REVOKE EXECUTE ON FUNCTION private.create_profile() FROM anon, authenticated;
CREATE TRIGGER users_create_profile AFTER INSERT ON auth.users
    FOR EACH ROW EXECUTE FUNCTION private.create_profile();

-- Taking part in the world board: one row per user.
CREATE TABLE public.trodboard_members (
    user_id uuid PRIMARY KEY REFERENCES auth.users (id) ON DELETE CASCADE,
    joined_at date NOT NULL DEFAULT current_date
);
ALTER TABLE public.trodboard_members ENABLE ROW LEVEL SECURITY;
CREATE POLICY trodboard_members_own ON public.trodboard_members FOR ALL TO authenticated
    USING (user_id = auth.uid()) WITH CHECK (user_id = auth.uid());
GRANT SELECT, INSERT, UPDATE, DELETE ON public.trodboard_members TO authenticated;

-- One row per user and day; a resent day overwrites its row.
CREATE TABLE public.user_daily_stats (
    user_id uuid NOT NULL REFERENCES auth.users (id) ON DELETE CASCADE,
    date date NOT NULL,
    steps bigint NOT NULL CHECK (steps >= 0 AND steps <= 1000000),
    distance double precision NOT NULL CHECK (distance >= 0 AND distance <= 2000000),
    calories double precision NOT NULL CHECK (calories >= 0 AND calories <= 1000000),
    flights_climbed bigint NOT NULL CHECK (flights_climbed >= 0 AND flights_climbed <= 100000),
    updated_at timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (user_id, date)
);
CREATE INDEX user_daily_stats_date ON public.user_daily_stats (date);
ALTER TABLE public.user_daily_stats ENABLE ROW LEVEL SECURITY;
CREATE POLICY user_daily_stats_own ON public.user_daily_stats FOR ALL TO authenticated
    USING (user_id = auth.uid()) WITH CHECK (user_id = auth.uid());
GRANT SELECT, INSERT, UPDATE, DELETE ON public.user_daily_stats TO authenticated;

-- Private groups. Written only through the group procedures.
CREATE TABLE public.trodboard_groups (
    id uuid PRIMARY KEY DEFAULT gen_random_uuid(),
    name text NOT NULL CHECK (char_length(name) BETWEEN 1 AND 50 AND name = btrim(name)),
    invite_code text NOT NULL UNIQUE CHECK (invite_code ~ '^[A-Z2-9]{4}$'),
    created_by uuid REFERENCES auth.users (id) ON DELETE SET NULL,
    created_at timestamptz NOT NULL DEFAULT now()
);

CREATE TABLE public.trodboard_group_members (
    group_id uuid NOT NULL REFERENCES public.trodboard_groups (id) ON DELETE CASCADE,
    user_id uuid NOT NULL REFERENCES auth.users (id) ON DELETE CASCADE,
    is_admin boolean NOT NULL DEFAULT false,
    joined_at date NOT NULL DEFAULT current_date,
    PRIMARY KEY (group_id, user_id)
);
CREATE INDEX trodboard_group_members_user ON public.trodboard_group_members (user_id);

-- Membership test for policies; definer rights so that the membership table's own policy does not recurse.
CREATE FUNCTION private.is_group_member(p_group uuid) RETURNS boolean
    LANGUAGE sql STABLE SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT EXISTS (SELECT 1 FROM public.trodboard_group_members m
                   WHERE m.group_id = p_group AND m.user_id = auth.uid())
$$;
GRANT EXECUTE ON FUNCTION private.is_group_member(uuid) TO authenticated;

ALTER TABLE public.trodboard_groups ENABLE ROW LEVEL SECURITY;
CREATE POLICY trodboard_groups_members_read ON public.trodboard_groups FOR SELECT TO authenticated
    USING (private.is_group_member(id));
GRANT SELECT ON public.trodboard_groups TO authenticated;

ALTER TABLE public.trodboard_group_members ENABLE ROW LEVEL SECURITY;
CREATE POLICY trodboard_group_members_members_read ON public.trodboard_group_members FOR SELECT TO authenticated
    USING (private.is_group_member(group_id));
GRANT SELECT ON public.trodboard_group_members TO authenticated;

-- Invite-code lookups that found nothing, per caller, for the rate limit. No client reads or writes it.
CREATE TABLE private.invite_attempts (
    id bigserial PRIMARY KEY,
    caller text NOT NULL,
    attempted_at timestamptz NOT NULL DEFAULT now()
);
CREATE INDEX invite_attempts_caller_time ON private.invite_attempts (caller, attempted_at);
ALTER TABLE private.invite_attempts ENABLE ROW LEVEL SECURITY;

-- Feature requests: everyone reads; signed-in users submit. Votes go through vote_feature_request;
-- status and response change only by an administrator (a database operator), never through a client role.
CREATE TABLE public.feature_request (
    id text PRIMARY KEY
        CHECK (id ~ '^[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}$'),
    created_at timestamptz NOT NULL DEFAULT now(),
    content text NOT NULL CHECK (char_length(content) BETWEEN 1 AND 5000),
    upvotes bigint NOT NULL DEFAULT 0 CHECK (upvotes >= 0),
    status text NOT NULL DEFAULT 'pending' CHECK (status IN ('pending', 'accepted', 'rejected', 'done', 'inprogress')),
    user_email text,
    response text,
    tags text[],
    app_version text CHECK (app_version IS NULL OR char_length(app_version) <= 100)
);
ALTER TABLE public.feature_request ENABLE ROW LEVEL SECURITY;
CREATE POLICY feature_request_read ON public.feature_request FOR SELECT TO anon, authenticated USING (true);
CREATE POLICY feature_request_submit ON public.feature_request FOR INSERT TO authenticated
    WITH CHECK (auth.uid() IS NOT NULL);
GRANT SELECT ON public.feature_request TO anon, authenticated;
GRANT INSERT (id, created_at, content, upvotes, status, user_email, tags, app_version)
    ON public.feature_request TO authenticated;

-- Who sent a request (the verified caller) and the contact address they chose to give, read only by the
-- operators: the readable row names neither.
CREATE TABLE private.feature_request_submitter (
    request_id text PRIMARY KEY REFERENCES public.feature_request (id) ON DELETE CASCADE,
    user_id uuid REFERENCES auth.users (id) ON DELETE SET NULL,
    email text CHECK (email IS NULL OR char_length(email) <= 320)
);
ALTER TABLE private.feature_request_submitter ENABLE ROW LEVEL SECURITY;

CREATE TABLE public.feature_request_vote (
    request_id text NOT NULL REFERENCES public.feature_request (id) ON DELETE CASCADE,
    user_id uuid NOT NULL REFERENCES auth.users (id) ON DELETE CASCADE,
    PRIMARY KEY (request_id, user_id)
);
ALTER TABLE public.feature_request_vote ENABLE ROW LEVEL SECURITY;
CREATE POLICY feature_request_vote_own_read ON public.feature_request_vote FOR SELECT TO authenticated
    USING (user_id = auth.uid());
GRANT SELECT ON public.feature_request_vote TO authenticated;

-- A new request starts pending with its submitter's one vote; who sent it and the e-mail go to the private
-- table.
CREATE FUNCTION private.feature_request_before_insert() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    NEW.status := 'pending';
    NEW.response := NULL;
    NEW.upvotes := CASE WHEN auth.uid() IS NULL THEN 0 ELSE 1 END;
    NEW.created_at := now();
    IF NEW.user_email IS NOT NULL AND btrim(NEW.user_email) <> '' THEN
        PERFORM set_config('vexlo.pending_contact', btrim(NEW.user_email), true);
    ELSE
        PERFORM set_config('vexlo.pending_contact', '', true);
    END IF;
    NEW.user_email := NULL;
    RETURN NEW;
END
$$;
CREATE FUNCTION private.feature_request_after_insert() RETURNS trigger
    LANGUAGE plpgsql SECURITY DEFINER
    SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    contact text := current_setting('vexlo.pending_contact', true);
BEGIN
    INSERT INTO private.feature_request_submitter (request_id, user_id, email)
    VALUES (NEW.id, auth.uid(), nullif(contact, ''));
    PERFORM set_config('vexlo.pending_contact', '', true);
    IF auth.uid() IS NOT NULL THEN
        INSERT INTO public.feature_request_vote (request_id, user_id) VALUES (NEW.id, auth.uid());
    END IF;
    RETURN NULL;
END
$$;
REVOKE EXECUTE ON FUNCTION private.feature_request_before_insert() FROM anon, authenticated;
REVOKE EXECUTE ON FUNCTION private.feature_request_after_insert() FROM anon, authenticated;
CREATE TRIGGER feature_request_prepare BEFORE INSERT ON public.feature_request
    FOR EACH ROW EXECUTE FUNCTION private.feature_request_before_insert();
CREATE TRIGGER feature_request_record AFTER INSERT ON public.feature_request
    FOR EACH ROW EXECUTE FUNCTION private.feature_request_after_insert();

-- Where the user heard of the app: written once by the signed-in user, read by nobody through the gateway.
CREATE TABLE public.attribution (
    id bigserial PRIMARY KEY,
    user_id uuid NOT NULL DEFAULT auth.uid() REFERENCES auth.users (id) ON DELETE CASCADE,
    source text NOT NULL CHECK (char_length(source) BETWEEN 1 AND 100),
    source_other text CHECK (source_other IS NULL OR char_length(source_other) <= 500),
    app_version text NOT NULL CHECK (char_length(app_version) <= 100),
    created_at timestamptz NOT NULL DEFAULT now()
);
ALTER TABLE public.attribution ENABLE ROW LEVEL SECURITY;
CREATE POLICY attribution_insert_own ON public.attribution FOR INSERT TO authenticated
    WITH CHECK (user_id = auth.uid());
GRANT INSERT (user_id, source, source_other, app_version) ON public.attribution TO authenticated;
GRANT USAGE ON SEQUENCE public.attribution_id_seq TO authenticated;

-- A device's push registration; one row per device token, owned by the user who wrote it.
CREATE TABLE public.notification_opt_in (
    device_token text PRIMARY KEY CHECK (char_length(device_token) BETWEEN 1 AND 512),
    user_id uuid NOT NULL DEFAULT auth.uid() REFERENCES auth.users (id) ON DELETE CASCADE,
    updated_at timestamptz NOT NULL DEFAULT now()
);
ALTER TABLE public.notification_opt_in ENABLE ROW LEVEL SECURITY;
CREATE POLICY notification_opt_in_own ON public.notification_opt_in FOR ALL TO authenticated
    USING (user_id = auth.uid()) WITH CHECK (user_id = auth.uid());
GRANT SELECT, INSERT, UPDATE, DELETE ON public.notification_opt_in TO authenticated;
